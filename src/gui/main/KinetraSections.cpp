// SPDX-License-Identifier: MIT
// The sections of the main window. Sections and blocks laid out in a grid take the size of their
// grid; the others keep a fixed size and hold controls at fixed points. Grids have no spacing of
// their own and centre each control in its cell; margins are added only where they are wanted.

#include <array>

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextDocument>

#include "kinetics/Viscosity.h"
#include "main/Kinetra.h"
#include "widgets/CharsWidth.h"
#include "widgets/Guarded.h"
#include "widgets/LinkedScrollBar.h"
#include "widgets/NoteLabel.h"
#include "widgets/Theme.h"

namespace kinetra {

namespace {

// Swallows every key press (and typed input method text) before a results panel sees it, and
// the mouse's ways of inserting text, the text area's Paste/Cut/Delete menu included: only the
// program writes into a panel. Selection and scrolling go through untouched.
class PanelInputFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::ContextMenu: return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default: return QObject::eventFilter(watched, event);
        }
    }
};

QFrame* themedFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    theme::markThemed(frame);
    return frame;
}

QLabel* themedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    theme::markThemed(label);
    return label;
}

QRadioButton* themedRadio(QWidget* parent) {
    auto* button = new QRadioButton(parent);
    theme::markThemed(button);
    return button;
}

// A grid that sizes its owner to fit, now and whenever a control in it grows or shrinks (a row
// showing a file name, say).
QGridLayout* tightGrid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    return grid;
}

// A plain entry `chars` characters of its font wide.
QLineEdit* plainEntry(QWidget* parent, int chars) {
    auto* entry = new QLineEdit(parent);
    setCharsWidth(entry, chars);
    return entry;
}

// An editable combobox whose field holds `chars` characters of its font, arrow button besides.
int comboWidth(QComboBox* combo, int chars) {
    combo->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    const QSize field(charsWidth(combo, chars), combo->fontMetrics().height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, field, combo).width();
}

// Space around a control inside its grid cell.
QWidget* padded(QWidget* control, int padX, int padY) {
    auto* cell = new QWidget(control->parentWidget());
    auto* grid = tightGrid(cell);
    grid->setContentsMargins(padX, padY, padX, padY);
    grid->addWidget(control, 0, 0);
    return cell;
}

void put(QGridLayout* grid, QWidget* control, int row, int column, int columnSpan = 1) {
    grid->addWidget(control, row, column, 1, columnSpan, Qt::AlignCenter);
}

void place(QWidget* control, int x, int y) {
    control->adjustSize();
    control->move(x, y);
}

// The pointer over the pH note: an arrow pointing down from a bar, outlined in white.
QCursor basedArrowDown() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QPainterPath shape;
    shape.addRect(2, 1, 12, 2);
    shape.addRect(7, 3, 2, 6);
    shape.addPolygon(QPolygonF({{3, 9}, {13, 9}, {8, 14}, {3, 9}}));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPath(shape.simplified());
    painter.end();
    return QCursor(pixmap, 8, 14);
}

QPlainTextEdit* resultsPanel(QWidget* parent) {
    auto* panel = new QPlainTextEdit(parent);
    auto* filter = new PanelInputFilter(panel);
    panel->installEventFilter(filter);
    panel->viewport()->installEventFilter(filter);
    panel->setAcceptDrops(false);
    panel->setUndoRedoEnabled(false);
    panel->setLineWrapMode(QPlainTextEdit::NoWrap);
    panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The panel's own horizontal bar stays hidden: the linked bar below the panel stands in.
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(panel->font());
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    panel->setTabStopDistance(8.0 * charWidth);
    const int inner = 2 * (panel->frameWidth() + int(panel->document()->documentMargin()));
    panel->setFixedSize(40 * charWidth + inner + panel->verticalScrollBar()->sizeHint().width(),
                        23 * metrics.lineSpacing() + inner);
    return panel;
}

// "Do you want to consider diffusion?" yes ( ) No (o), the answer kept in `group` (1 or 0).
QFrame* diffusionQuestion(QWidget* section, QButtonGroup** group) {
    auto* question = themedFrame(section);
    auto* grid = tightGrid(question);
    grid->setHorizontalSpacing(3);  // keeps "diffusion?" and "yes" apart
    put(grid, themedLabel(QStringLiteral("Do you want to consider diffusion?"), question), 0, 0);
    put(grid, themedLabel(QStringLiteral("yes"), question), 0, 1);
    auto* yes = themedRadio(question);
    put(grid, yes, 0, 2);
    put(grid, themedLabel(QStringLiteral("No"), question), 0, 4);
    auto* no = themedRadio(question);
    put(grid, no, 0, 5);
    *group = new QButtonGroup(question);
    (*group)->addButton(yes, 1);
    (*group)->addButton(no, 0);
    no->setChecked(true);
    return question;
}

QComboBox* solventBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    theme::markThemed(box);
    box->setEditable(true);
    // Typed text is the solvent as it stands: not completed, not added to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    // An empty first entry, then the run's solvent table in its order.
    box->addItem(QString());
    for (const std::string_view name : kSolventNames)
        box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    box->setFixedWidth(comboWidth(box, 14));
    box->setEnabled(false);
    return box;
}

// The units note and the pH note under the results panels.
void placeNotes(QWidget* section) {
    auto* units = new NoteLabel(QStringLiteral("Rate constant units:\n-For bimolecular(M-1 s-1)\n "
                                               "-For unimolecular reactions(s-1)"),
                                Qt::AlignLeft, section);
    theme::markThemed(units);
    units->setObjectName(QStringLiteral("unitsNote"));
    units->setFrameStyle(QFrame::Panel | QFrame::Raised);
    units->setCursor(Qt::ArrowCursor);
    place(units, 0, 500);

    auto* ph = new NoteLabel(QStringLiteral("Please note that pH is not\nconsidered here.\n\n"
                                            "Check for updates in \nthis topic"),
                             Qt::AlignHCenter, section);
    theme::markThemed(ph);
    ph->setObjectName(QStringLiteral("phNote"));
    ph->setFrameStyle(QFrame::Box | QFrame::Sunken);
    ph->setCursor(basedArrowDown());
    ph->setFocusPolicy(Qt::NoFocus);
    place(ph, 300, 500);
}

}  // namespace

void Kinetra::seccion_leer_archivos(int pos_x, int pos_y) {
    auto* heading = themedLabel(QStringLiteral("Data entry"), content_);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    place(heading, pos_x, pos_y);

    auto* section = themedFrame(content_);
    section->setGeometry(pos_x, pos_y + 10, 360, 290);
    auto* table = themedFrame(section);
    auto* grid = tightGrid(table);
    put(grid, themedLabel(QStringLiteral("Run title"), table), 1, 1);
    Title = plainEntry(table, 20);
    Title->setText(QString::fromLatin1(RunSettings::kDefaultTitle));
    put(grid, Title, 1, 2);

    const auto row = [&](int gridRow, Role role, const QString& label,
                         void (Kinetra::*command)(const EstructuraPtr&)) {
        auto* entrada = new EntradaDato(table);
        put(grid, entrada, gridRow, 1, 3);
        entrada->Activar(
            label, QStringLiteral("Browse"), 0.0,
            [this, command](const EstructuraPtr& structure) { (this->*command)(structure); });
        entrada->browseEnded = [this, role](const BrowseEnd& end) {
            guarded([&] { reportBrowse(role, end); });
        };
        return entrada;
    };
    React_1 = row(2, Role::React1, QStringLiteral("React-1"), &Kinetra::def_react_1);
    React_2 = row(3, Role::React2, QStringLiteral("React-2"), &Kinetra::def_react_2);
    trasition_rate = row(4, Role::TransitionState, QStringLiteral("Transition state"),
                         &Kinetra::deftrasition_rate);
    Product_1 = row(5, Role::Product1, QStringLiteral("Product-1 "), &Kinetra::def_product_1);
    product_2 = row(6, Role::Product2, QStringLiteral("Product-2"), &Kinetra::defproduct_2);
    place(table, 10, 10);
    // The section's frame would cover the heading's lower edge; its top strip is empty, so the
    // heading is shown whole on top of it.
    heading->raise();
}

void Kinetra::seccion_datos_2(int pos_x, int pos_y) {
    auto* section = themedFrame(content_);
    auto* grid = tightGrid(section);
    put(grid, padded(themedLabel(QStringLiteral("Tunneling"), section), 1, 5), 0, 0);
    put(grid, themedLabel(QStringLiteral("YES"), section), 0, 1);
    auto* tunnelling = themedRadio(section);
    istunneling = new QButtonGroup(section);
    istunneling->addButton(tunnelling, 1);
    tunnelling->setChecked(true);
    put(grid, tunnelling, 0, 2);
    Tunneling = plainEntry(section, 10);
    Tunneling->setEnabled(false);
    put(grid, padded(Tunneling, 1, 5), 0, 4);

    put(grid, themedLabel(QStringLiteral("Temperature(K)"), section), 1, 0);
    Temperatura = plainEntry(section, 10);
    Temperatura->setText(QString::fromLatin1(RunSettings::kDefaultTemperatureText));
    put(grid, Temperatura, 1, 4);

    put(grid, padded(themedLabel(QStringLiteral("Reaction path degeneracy"), section), 1, 5), 2, 0);
    Reaction_path_degeneracy = plainEntry(section, 10);
    Reaction_path_degeneracy->setText(QString::fromLatin1(RunSettings::kDefaultDegeneracyText));
    put(grid, padded(Reaction_path_degeneracy, 1, 5), 2, 4);
    place(section, pos_x, pos_y + 15);
}

void Kinetra::seccion_diffusion(int pos_x, int pos_y) {
    auto* section = themedFrame(content_);
    section->setGeometry(pos_x, pos_y, 400, 400);

    auto* question = diffusionQuestion(section, &diffusion);
    QObject::connect(diffusion, &QButtonGroup::idClicked, section,
                     [this](int) { guarded([this] { isdiffusion(); }); });
    place(question, 1, 10);

    auto* solventBlock = themedFrame(section);
    auto* solventGrid = tightGrid(solventBlock);
    put(solventGrid, themedLabel(QStringLiteral("solvent"), solventBlock), 0, 0);
    solvent = solventBox(solventBlock);
    put(solventGrid, solvent, 1, 0);
    place(solventBlock, 0, 30);

    auto* radius = themedFrame(section);
    auto* radiusGrid = tightGrid(radius);
    put(radiusGrid, themedLabel(QStringLiteral("Radius (in Angstroms) for:"), radius), 0, 0, 2);
    const auto radiusRow = [&](int gridRow, const QString& label) {
        put(radiusGrid, themedLabel(label, radius), gridRow, 0);
        auto* box = plainEntry(radius, 7);
        box->setEnabled(false);
        put(radiusGrid, box, gridRow, 1);
        return box;
    };
    radius_react_1 = radiusRow(1, QStringLiteral("Reactant-1"));
    radius_react_2 = radiusRow(2, QStringLiteral("Reactant-2"));
    reaction_distance = radiusRow(3, QStringLiteral("Reaction distance\n  (in Angstroms)"));
    place(radius, 110, 30);
}

void Kinetra::seccion_pantalla(int pos_x, int pos_y) {
    auto* section = themedFrame(content_);
    section->setGeometry(pos_x, pos_y, 1000, 700);

    // x of the question, "yes", its radio button, "No" and its radio button, all at y = 10.
    const auto yesNo = [&](const QString& question, std::array<int, 5> x) {
        place(themedLabel(question, section), x[0], 10);
        place(themedLabel(QStringLiteral("yes"), section), x[1], 10);
        auto* yes = themedRadio(section);
        place(yes, x[2], 10);
        place(themedLabel(QStringLiteral("No"), section), x[3], 10);
        auto* no = themedRadio(section);
        place(no, x[4], 10);
        auto* group = new QButtonGroup(section);
        group->addButton(yes, 1);
        group->addButton(no, 0);
        no->setChecked(true);
        return group;
    };
    cage_efects = yesNo(QStringLiteral("Cage Effects?"), {80, 170, 190, 210, 230});
    print_data = yesNo(QStringLiteral("Print data input?"), {270, 370, 390, 410, 430});

    runButton_ = new QPushButton(QStringLiteral("Data ok, Run"), section);
    runButton_->setObjectName(QStringLiteral("runButton"));
    theme::markThemed(runButton_);
    QObject::connect(runButton_, &QPushButton::clicked, section,
                     [this] { guarded([this] { run_calc(); }); });
    place(runButton_, 250, 40);

    auto* results = themedFrame(section);
    _scrolle_pantalla(results);
    place(results, 0, 70);

    placeNotes(section);
}

void Kinetra::_scrolle_pantalla(QFrame* results) {
    auto* grid = tightGrid(results);
    salida = resultsPanel(results);
    salidaScroll_ = linkedScrollBar(salida, results);
    salidaScroll_->setObjectName(QStringLiteral("salidaScroll"));
    salida2 = resultsPanel(results);
    salida2Scroll_ = linkedScrollBar(salida2, results);
    salida2Scroll_->setObjectName(QStringLiteral("salida2Scroll"));
    grid->addWidget(salida, 1, 0);
    grid->addWidget(salida2, 1, 1);
    grid->addWidget(salidaScroll_, 2, 0);
    grid->addWidget(salida2Scroll_, 2, 1);
}

}  // namespace kinetra
