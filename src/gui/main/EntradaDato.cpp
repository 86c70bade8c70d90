// SPDX-License-Identifier: MIT
#include "main/EntradaDato.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>

#include "job/FileKind.h"
#include "main/SelectStructure.h"
#include "main/ViewStructure.h"
#include "main/WaitAlert.h"
#include "text/BoxNumber.h"
#include "text/NumberText.h"
#include "widgets/CharsWidth.h"
#include "widgets/Guarded.h"
#include "widgets/Theme.h"

namespace kinetra {
namespace {

QString chooseGaussianFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Choose a file."), QStringLiteral("."),
        QStringLiteral("log Gaussian file (*.log);;txt format Gaussian (*.txt);;"
                       "out Gaussian file (*.out)"));
}

// A control in a grid cell with `sidePx` of space left and right of it.
QHBoxLayout* padded(QWidget* widget, int sidePx) {
    auto* cell = new QHBoxLayout;
    cell->setContentsMargins(sidePx, 0, sidePx, 0);
    cell->addWidget(widget);
    return cell;
}

// The whole text is replaced; a number longer than the box shows its start, not its end.
void showValue(QLineEdit* box, double value) {
    box->setText(QString::fromStdString(numberText(value)));
    box->setCursorPosition(0);
}

// The core's words for a file in which no job starts.
std::string noJobMessage(const std::string& file) {
    try {
        defaultJob({}, file);
    } catch (const JobNotFound& error) {
        return error.what();
    }
    return {};
}

QPushButton* themedButton(const QString& text, int chars, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    theme::markThemed(button);
    button->setAutoDefault(false);
    setCharsWidth(button, chars);
    return button;
}

// The path of the one local file a drag carries; empty for anything else.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

EntradaDato::EntradaDato(QWidget* container) : QFrame(container), chooseFile(chooseGaussianFile) {
    theme::markThemed(this);
    setAcceptDrops(true);
}

EntradaDato::~EntradaDato() = default;

void EntradaDato::Activar(const QString& etiqueta, const QString& buttontext, double dato_,
                          Command command) {
    dato = dato_;
    Etiqueta = etiqueta;
    textoButton = buttontext;
    comando = std::move(command);
    EstructuraSeleccionada.reset();
    Archlog.reset();
    filename.clear();

    auto* grid = new QGridLayout(this);  // column 0 stays empty
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    setContentsMargins(0, 5, 0, 5);

    labelEtiquetaNombre = new QLabel(Etiqueta, this);
    theme::markThemed(labelEtiquetaNombre);
    setCharsWidth(labelEtiquetaNombre, 17);
    grid->addWidget(labelEtiquetaNombre, 0, 1);

    datoentrada = new QLineEdit(this);
    showValue(datoentrada, dato);
    setCharsWidth(datoentrada, 10);
    datoentrada->setEnabled(false);
    grid->addWidget(datoentrada, 0, 2);

    botonActivo = themedButton(textoButton, 7, this);
    grid->addWidget(botonActivo, 0, 3);
    botonverfile = themedButton(QStringLiteral("view"), 5, this);
    botonverfile->setEnabled(false);
    grid->addLayout(padded(botonverfile, 4), 0, 4);
    botonclearfile = themedButton(QStringLiteral("clear"), 5, this);
    botonclearfile->setEnabled(false);
    grid->addLayout(padded(botonclearfile, 4), 0, 5);

    labelEtiquetafilename = new QLabel(this);
    theme::markThemed(labelEtiquetafilename);
    grid->addLayout(padded(labelEtiquetafilename, 4), 1, 3, 1, 2);

    connect(botonActivo, &QPushButton::clicked, this, [this] { guarded([this] { open(); }); });
    connect(botonverfile, &QPushButton::clicked, this, [this] { guarded([this] { view(); }); });
    connect(botonclearfile, &QPushButton::clicked, this, [this] { guarded([this] { clear(); }); });
}

void EntradaDato::open() {
    const QString chosen = chooseFile ? chooseFile(this) : QString();
    if (chosen.isEmpty()) return;
    openFile(chosen);
}

void EntradaDato::openFile(const QString& chosen) {
    filename = chosen;
    EstructuraSeleccionada.reset();
    Archlog.reset();
    emit structureChanged();

    const std::string path = QFile::encodeName(filename).toStdString();
    if (const std::string refusal = notRegularFile(path); !refusal.empty()) {
        std::cerr << refusal << '\n';
        endUnread(refusal);
        return;
    }
    std::shared_ptr<ReadHandOver> handOver;
    try {
        handOver = readfile(path, readerFactory);
    } catch (const std::exception& error) {  // no thread to read with
        std::cerr << error.what() << '\n';
        endUnread(error.what());
        return;
    }
    const QPointer<EntradaDato> self(this);
    const bool over = waitForRead(handOver);
    if (!self) return;
    if (!over) {  // the user's own choice: nothing to report
        handOver->abandon();
        endUnread({});
        return;
    }
    std::string readError;
    try {
        Archlog = handOver->take();
    } catch (const std::exception& error) {
        readError = error.what();
    } catch (...) {
        readError = "unknown error while reading " + filename.toStdString();
    }
    if (!Archlog) {
        std::cerr << readError << '\n';
        endUnread(readError);
        return;
    }
    if (Archlog->Estructuras.empty()) {  // no word on standard error for this, as ever
        endUnread(noJobMessage(filename.toStdString()));
        return;
    }
    botonverfile->setEnabled(true);
    botonclearfile->setEnabled(true);
    try {
        SeleccionarEstructura();
    } catch (...) {
        if (self) Archlog.reset();
        throw;
    }
    if (!self) return;
    Archlog.reset();
    if (browseEnded) browseEnded({species(), {}});
}

// The wait alert never closes by itself: each one stays until the user closes it. OK means
// "go on waiting"; any other close (Escape, the close box, a quitting program) gives the read
// up, so a read that never ends (a FIFO, a stalled network file) can always be left.
//
// The alert is shown without modality: Qt drops the window manager's close of a window that a
// modal dialog blocks, and the main window must close during any read. Its window is disabled
// instead, so no other control takes input, while its close still reaches it.
bool EntradaDato::waitForRead(const std::shared_ptr<ReadHandOver>& handOver) {
    if (handOver->waitFor(readGrace)) return true;
    const QPointer<EntradaDato> self(this);
    const QPointer<QWidget> host = window();
    const auto enableHost = qScopeGuard([host] {
        if (host) host->setEnabled(true);
    });
    host->setEnabled(false);
    reading_ = true;
    readCancelled_ = false;
    while (!handOver->ready()) {
        QPointer<WaitAlert> alert = new WaitAlert(this, QStringLiteral("Reading the file"),
                                                  QStringLiteral("Please wait"), 1, false);
        alert->setWindowModality(Qt::NonModal);
        alert->setEnabled(true);  // a window of its own in the disabled one
        waitAlert_ = alert;
        QEventLoop loop;
        connect(alert, &QDialog::finished, &loop, &QEventLoop::quit);
        connect(alert, &QObject::destroyed, &loop, &QEventLoop::quit);
        alert->show();
        loop.exec();  // at once when the program is quitting: that gives the read up too
        if (!self) return false;
        const bool goOn = alert && alert->result.value_or(false) && !readCancelled_;
        delete alert;
        if (!goOn) {
            reading_ = false;
            return false;
        }
    }
    reading_ = false;
    return true;
}

void EntradaDato::cancelRead() {
    if (!reading_) return;
    readCancelled_ = true;
    if (waitAlert_) waitAlert_->cancel();
}

// Drops the structure and the reader and returns buttons and file-name label to their empty look.
void EntradaDato::dropStructure() {
    Archlog.reset();
    EstructuraSeleccionada.reset();
    botonverfile->setEnabled(false);
    botonclearfile->setEnabled(false);
    labelEtiquetafilename->clear();
}

void EntradaDato::endUnread(const std::string& error) {
    dropStructure();
    filename.clear();
    emit structureChanged();
    if (browseEnded) browseEnded({std::nullopt, error});
}

void EntradaDato::SeleccionarEstructura() {
    if (!Archlog || Archlog->Estructuras.empty()) return;
    const QPointer<EntradaDato> self(this);
    const auto& estructuras = Archlog->Estructuras;
    const EstructuraPtr choice = estructuras.size() == 1
                                     ? estructuras[defaultJob(estructuras, filename.toStdString())]
                                     : SelectStructure::showModal(this, estructuras);
    if (!self) return;
    if (!choice) {
        EstructuraSeleccionada.reset();
        labelEtiquetafilename->clear();
        filename.clear();
        emit structureChanged();
        return;
    }
    EstructuraSeleccionada = choice;
    job = static_cast<std::size_t>(std::find(estructuras.begin(), estructuras.end(), choice) -
                                   estructuras.begin());
    if (comando) comando(choice);
    if (!self) return;
    labelEtiquetafilename->setText(QFileInfo(filename).fileName());
    emit structureChanged();
}

void EntradaDato::setSpecies(const Species& chosen) {
    dropStructure();
    filename = QFile::decodeName(QByteArray::fromStdString(chosen.file));
    job = chosen.job;
    EstructuraSeleccionada = chosen.structure;
    botonverfile->setEnabled(true);
    botonclearfile->setEnabled(true);
    const QPointer<EntradaDato> self(this);
    if (comando) comando(chosen.structure);
    if (!self) return;
    labelEtiquetafilename->setText(QFileInfo(filename).fileName());
    emit structureChanged();
}

void EntradaDato::dragEnterEvent(QDragEnterEvent* event) {
    if (botonActivo != nullptr && !reading_ && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void EntradaDato::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (botonActivo == nullptr || reading_ || path.isEmpty()) return;
    event->acceptProposedAction();
    // The read, its wait alert and the job dialog come after the drop has ended: the file
    // manager that started the drag waits for it to end.
    QTimer::singleShot(0, this, [this, path] { guarded([this, path] { openFile(path); }); });
}

void EntradaDato::clear() {
    dropStructure();
    showValue(datoentrada, 0.0);
    emit structureChanged();
}

void EntradaDato::view() {
    if (EstructuraSeleccionada) new ViewStructure(this, EstructuraSeleccionada);
}

void EntradaDato::setDato(double un_dato) {
    dato = un_dato;
    showValue(datoentrada, un_dato);
}

std::optional<Species> EntradaDato::species() const {
    if (!EstructuraSeleccionada) return std::nullopt;
    return Species{EstructuraSeleccionada, filename.toStdString(), job};
}

double EntradaDato::getTextValue() const {
    return parseBoxNumber(datoentrada->text().toStdString());
}

}  // namespace kinetra
