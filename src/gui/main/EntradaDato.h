// SPDX-License-Identifier: MIT
#pragma once
// One structure input row of the data-entry table: browse for a Gaussian output file, read it on
// a worker thread behind the wait alert, take one structure, show a number, view or clear it.

#include <QFrame>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kinetics/RunRequest.h"
#include "read_log_gaussian/read_log_gaussian.h"
#include "widgets/ReadWorker.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kinetra {

class WaitAlert;

/// How a browse past the file dialog ended: the species taken, or why the read gave none.
/// Neither when the chooser was closed without a choice.
struct BrowseEnd {
    std::optional<Species> species;
    std::string error;  // the reader's error, or that the file holds no job
};

class EntradaDato : public QFrame {
    Q_OBJECT
public:
    using Command = std::function<void(const EstructuraPtr&)>;
    using BrowseListener = std::function<void(const BrowseEnd&)>;
    /// Asks the user for a file; answers an empty text on cancel. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent)>;

    explicit EntradaDato(QWidget* container);
    ~EntradaDato() override;

    void Activar(const QString& etiqueta = QStringLiteral("Sin nombre"),
                 const QString& buttontext = QStringLiteral("Browse"), double dato = 0.0,
                 Command command = {});

    /// Browse: file dialog, read behind the wait alert, choice, command. The command's errors
    /// pass through; the browse button's action writes them to std::cerr. Only a regular file
    /// is read. While the read runs the row's window takes no input but can be closed; the
    /// wait alert comes back after OK, and closed any other way (Escape, its close box) it
    /// gives the read up and the row ends unread.
    void open();
    /// Browse past the file dialog: reads `path` and takes a job as open() does. A file
    /// dropped on the row comes here once the drop is over.
    void openFile(const QString& path);
    /// Puts a species read elsewhere (a project's) in the row as a browse leaves one: the
    /// command runs, the file's name shows, view and clear turn on.
    void setSpecies(const Species& chosen);
    /// Gives up a read this row is waiting for, as closing its wait alert does; nothing when
    /// none runs. For a window that is closing.
    void cancelRead();
    /// True while the row waits for its read.
    bool reading() const { return reading_; }
    void SeleccionarEstructura();
    void clear();
    void view();
    void setDato(double un_dato = 0.0);
    double getDato() const { return dato; }
    /// The value box's text read as a double ("nan" reads as NaN).
    double getTextValue() const;
    EstructuraPtr get_Estructura_Seleccionada() const { return EstructuraSeleccionada; }
    /// The structure held with its file and job; empty when the row holds none.
    std::optional<Species> species() const;

    double dato = 0.0;
    QString Etiqueta;
    QString textoButton;
    Command comando;
    EstructuraPtr EstructuraSeleccionada;
    std::unique_ptr<read_log_gaussian> Archlog;
    QString filename;
    /// The job of `filename` the structure held came from, counted from 0.
    std::size_t job = 0;

    QLabel* labelEtiquetaNombre = nullptr;
    QLineEdit* datoentrada = nullptr;
    QPushButton* botonActivo = nullptr;
    QPushButton* botonverfile = nullptr;
    QPushButton* botonclearfile = nullptr;
    QLabel* labelEtiquetafilename = nullptr;

    /// The file-open dialog ("Choose a file.", folder ".", the three Gaussian filters).
    FileChooser chooseFile;
    /// Runs the log reader on the worker thread; tests replace it with a slow or failing one.
    ReaderFactory readerFactory = readLogGaussian;
    /// How long the browse waits for the read before it shows the first wait alert, so that
    /// small files show none.
    std::chrono::milliseconds readGrace{50};
    /// Told at the end of each browse past the file dialog, after the command.
    BrowseListener browseEnded;

signals:
    /// The structure held, or its file or job, may have changed: taken, given up or cleared.
    void structureChanged();

protected:
    /// One local file dragged from a file manager is taken; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void dropStructure();
    void endUnread(const std::string& error);
    /// Shows wait alerts until the read is over (true) or given up (false).
    bool waitForRead(const std::shared_ptr<ReadHandOver>& handOver);

    bool reading_ = false;
    bool readCancelled_ = false;
    QPointer<WaitAlert> waitAlert_;
};

}  // namespace kinetra
