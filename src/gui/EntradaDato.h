#pragma once
// One structure input row of the data-entry table: browse for a Gaussian output file, read it on
// a worker thread behind the wait alert, take one structure, show a number, view or clear it.

#include <QFrame>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "ReadWorker.h"
#include "read_log_gaussian/read_log_gaussian.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kinetra {

class EntradaDato : public QFrame {
    Q_OBJECT
public:
    using Command = std::function<void(const EstructuraPtr&)>;
    /// Asks the user for a file; answers an empty text on cancel. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent)>;

    explicit EntradaDato(QWidget* container);
    ~EntradaDato() override;

    void Activar(const QString& etiqueta = QStringLiteral("Sin nombre"),
                 const QString& buttontext = QStringLiteral("Browse"), double dato = 0.0,
                 Command command = {});

    /// Browse: file dialog, read behind the wait alert, choice, command. The command's errors
    /// pass through; the browse button's action writes them to std::cerr.
    void open();
    void SeleccionarEstructura();
    void clear();
    void view();
    void setDato(double un_dato = 0.0);
    double getDato() const { return dato; }
    /// The value box's text read as a double ("nan" reads as NaN).
    double getTextValue() const;
    EstructuraPtr get_Estructura_Seleccionada() const { return EstructuraSeleccionada; }

    double dato = 0.0;
    QString Etiqueta;
    QString textoButton;
    Command comando;
    EstructuraPtr EstructuraSeleccionada;
    std::unique_ptr<read_log_gaussian> Archlog;
    QString filename;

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

private:
    void dropStructure();
    void endUnread();
};

}  // namespace kinetra
