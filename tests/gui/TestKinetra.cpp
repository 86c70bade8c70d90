// SPDX-License-Identifier: MIT
// The main window: its defaults, where its sections sit, the row commands, the read-only
// results panels with their linked bars, the diffusion toggle and the end of the event loop.

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "KinetraFixture.h"
#include "widgets/NoteLabel.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

// Finds an action by the exact text of its menu and its own text, so an entry of the same name in
// another menu is not taken. Top-level actions without a menu are passed over. It returns null
// when nothing matches, and the callers below trigger the result straight away, so the spelling
// has to be exact, as in the lower-case "help".
QAction* menuEntry(const Kinetra& window, const QString& menu, const QString& entry) {
    for (QAction* menuAction : window.master->menuBar()->actions())
        if (menuAction->text() == menu && menuAction->menu())
            for (QAction* action : menuAction->menu()->actions())
                if (action->text() == entry) return action;
    return nullptr;
}

// Maps the control's top-left corner through all its parents into the content widget's
// coordinates, so controls nested at different depths can be compared on one scale. mapTo needs
// the content widget to be an ancestor of the control.
QPoint onContent(const Kinetra& window, const QWidget* control) {
    return control->mapTo(content(window), QPoint(0, 0));
}

// The search is recursive, so labels inside nested sections are found too. The text must match in
// full, the first match wins, and the result is null if there is none.
QLabel* labelWithText(const Kinetra& window, const QString& text) {
    for (QLabel* label : content(window)->findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// The colour in the middle of the combobox's text field, right of any text in it.
QColor fieldColour(QComboBox* combo) {
    // grab() paints the widget as it would appear on screen, so the colour read is the one really
    // drawn for the current enabled state, not a palette entry that might be unused.
    const QImage image = combo->grab().toImage();
    // Counted from the right edge: in an image 120 pixels wide this reads column 92, halfway down.
    return image.pixelColor(image.width() - 28, image.height() / 2);
}

}  // namespace

class TestKinetra : public QObject {
    Q_OBJECT
private slots:
    void startsWithItsDefaults();
    void diffusionControlsAndRowsStartEmpty();
    void menuBarHoldsFileViewAndHelp();
    void menuEntriesTakeTheirKeys();
    void userGuideOpensTheFirstGuideThere();
    void userGuideMissingIsSaid();
    void defaultGuidePlacesEndAtTheSourceReadme();
    void withAParentIsASecondaryWindow();
    void sectionsSitWhereTheLayoutPutsThem();
    void laterSectionsLieOnTop();
    void notesAndRunButton();
    void focusStartsInSecondPanel();
    void temperatureBoxFollowsReact1();
    void keyPressesInPanelsChangeNothing();
    void panelsOpenNoEditingMenu();
    void horizontalBarsFollowThePanels();
    void diffusionToggleEnablesItsControls();
    void exitAndCloseEndTheEventLoop();
    void closingDuringAReadEndsTheProgram();
};

void TestKinetra::startsWithItsDefaults() {
    Kinetra window;
    QMainWindow* main = window.master;
    QCOMPARE(main->windowTitle(), QStringLiteral("Kinetra 1.1"));
    // 1100 x 600 as laid out, and the message line under it (TestMessageLine).
    QCOMPARE(main->centralWidget()->size(), QSize(1100, 600 + messageLine(window)->height()));
    QCOMPARE(main->minimumSize(), main->maximumSize());  // not resizable
    // The content is wider than the 1100 pixels of the central widget. Its coordinates are the
    // ones onContent() reports, so the positions in the layout tests are measured from its corner.
    QCOMPARE(content(window)->geometry(), QRect(0, 0, 1200, 605));

    QCOMPARE(window.Title->text(), QStringLiteral("Title"));
    QVERIFY(window.Title->isEnabled());
    QCOMPARE(window.Temperatura->text(), QStringLiteral("298.15"));
    QVERIFY(window.Temperatura->isEnabled());
    QCOMPARE(window.Reaction_path_degeneracy->text(), QStringLiteral("1"));
    QVERIFY(window.Reaction_path_degeneracy->isEnabled());
    QCOMPARE(window.Tunneling->text(), QString());
    // The tunneling box starts empty and disabled while the single button of its group is the
    // checked one.
    QVERIFY(!window.Tunneling->isEnabled());

    QCOMPARE(window.istunneling->checkedId(), 1);
    QCOMPARE(window.istunneling->buttons().size(), 1);
    // Id 0 is the "No" button and id 1 the "yes" button in these groups. checkedId() gives -1 when
    // nothing is checked, so comparing with 0 also proves that a choice is made from the start.
    QCOMPARE(window.diffusion->checkedId(), 0);
    QCOMPARE(window.cage_efects->checkedId(), 0);
    QCOMPARE(window.print_data->checkedId(), 0);

    QVERIFY(window.Ejecuciones.empty());
    QCOMPARE(window.salida->toPlainText(), QString());
    QCOMPARE(window.salida2->toPlainText(), QString());
    QCOMPARE(runButton(window)->text(), QStringLiteral("Data ok, Run"));
}

void TestKinetra::diffusionControlsAndRowsStartEmpty() {
    Kinetra window;
    for (QLineEdit* box :
         {window.radius_react_1, window.radius_react_2, window.reaction_distance}) {
        QCOMPARE(box->text(), QString());
        QVERIFY(!box->isEnabled());
    }
    QVERIFY(!window.solvent->isEnabled());
    // An editable combobox keeps its text in a line edit, so currentText() can hold something that
    // is not in the list. The start value is therefore checked apart from the items.
    QVERIFY(window.solvent->isEditable());
    QCOMPARE(window.solvent->currentText(), QString());
    QStringList solvents;
    for (int i = 0; i < window.solvent->count(); ++i) solvents << window.solvent->itemText(i);
    // The whole list is compared at once, so order counts as well as content. The empty first item
    // matches the empty text the box starts with.
    QCOMPARE(solvents,
             (QStringList{"", "Benzene", "Gas phase (Air)", "Pentyl ethanoate", "Water"}));

    // Pairs each row with the label it must carry. The trailing space in "Product-1 " is part of
    // the label and the comparison is exact.
    const struct {
        EntradaDato* row;
        const char* label;
    } rows[] = {{window.React_1, "React-1"},
                {window.React_2, "React-2"},
                {window.trasition_rate, "Transition state"},
                {window.Product_1, "Product-1 "},
                {window.product_2, "Product-2"}};
    for (const auto& r : rows) {
        QCOMPARE(r.row->Etiqueta, QString::fromLatin1(r.label));
        QVERIFY(!r.row->get_Estructura_Seleccionada());
        // "0.0" stands in a row that has no file; temperatureBoxFollowsReact1 checks that clear()
        // brings it back.
        QCOMPARE(r.row->datoentrada->text(), QStringLiteral("0.0"));
        QVERIFY(r.row->comando);
    }
}

void TestKinetra::menuBarHoldsFileViewAndHelp() {
    Kinetra window;
    // The menus are flattened into one list, titles flush and entries indented by two spaces, so
    // one comparison checks names, order and which menu holds what. A separator is an action with
    // empty text and would show up as a line of two spaces.
    QStringList layout;
    for (QAction* menuAction : window.master->menuBar()->actions()) {
        layout << menuAction->text();
        for (QAction* action : menuAction->menu()->actions())
            layout << QStringLiteral("  ") + action->text();
    }
    QCOMPARE(layout,
             (QStringList{"File", "  Save", "  Open project...", "  Save project...", "  Exit",
                          "View", "  Energy profile...", "  Kinetics over temperature...",
                          "  Species thermochemistry...", "help", "  About", "  User guide"}));
}

// The project entries and the analysis windows take keys; the classic entries keep none.
void TestKinetra::menuEntriesTakeTheirKeys() {
    Kinetra window;
    QMap<QString, QKeySequence> keys;
    // The map is keyed by entry text alone, which works because no two menus share an entry name;
    // a repeated name would overwrite the earlier keys.
    for (QAction* menuAction : window.master->menuBar()->actions())
        for (QAction* action : menuAction->menu()->actions())
            keys.insert(action->text(), action->shortcut());
    const QMap<QString, QKeySequence> expected{
        {"Save", {}},
        {"Open project...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Save project...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Exit", {}},
        {"Energy profile...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Kinetics over temperature...", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"Species thermochemistry...", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {"About", {}},
        {"User guide", {}}};
    // value() gives an empty sequence for an entry that is not in the map, the same as for one
    // without keys. That the entries exist at all is checked by menuBarHoldsFileViewAndHelp.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(keys.value(it.key()), it.value());
}

// Looks through every menu, so the caller need not name one, and does nothing if the entry is not
// found. trigger() calls directly connected slots before it returns, so callers can check the
// outcome on the next line.
static void triggerEntry(const Kinetra& window, const QString& entry) {
    for (QAction* menu : window.master->menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == entry) action->trigger();
}

// The entry opens the first place that holds a file, skipping one that does not.
void TestKinetra::userGuideOpensTheFirstGuideThere() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("share/doc/kinetra")));
    // The places below go through "bin/..", and on Unix such a path resolves only if bin exists.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));  // the executable's folder
    const QString guide = writeLog(dir, QStringLiteral("share/doc/kinetra/README.md"), "# Guide\n");
    Kinetra window;
    QList<QUrl> opened;
    // Records the URL in place of opening it, so no viewer starts during the test; returning true
    // reports that the guide was opened.
    window.openGuide = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    window.guidePlaces = {dir.filePath(QStringLiteral("bin/../share/doc/kinetra/missing.md")),
                          dir.filePath(QStringLiteral("bin/../share/doc/kinetra/README.md"))};
    triggerEntry(window, QStringLiteral("User guide"));
    // The list comparison also proves that the guide is opened once only. The expected URL has no
    // "bin/.." in it, so the window must have tidied the path before handing it on.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(guide).absoluteFilePath())});
    // Success leaves the message line empty; a message belongs to the case where no guide is
    // found.
    QVERIFY(messageLine(window)->fullList().isEmpty());
}

// No guide anywhere: nothing opens and the message line names where it is expected.
void TestKinetra::userGuideMissingIsSaid() {
    QTemporaryDir dir;
    Kinetra window;
    bool asked = false;
    // The assignment is also the return value: the call is noted and reported as a success, so
    // nothing but the missing file can cause the message.
    window.openGuide = [&](const QUrl&) { return asked = true; };
    // The temporary folder is empty, so this only place cannot hold a file.
    window.guidePlaces = {dir.filePath(QStringLiteral("share/doc/kinetra/README.md"))};
    triggerEntry(window, QStringLiteral("User guide"));
    QVERIFY(!asked);
    const QString said = messageLine(window)->fullList();
    QVERIFY2(said.contains(dir.filePath(QStringLiteral("share/doc/kinetra/README.md"))),
             qPrintable(said));
}

// The build's default places: the installed guide first, then this tree's README, which exists.
void TestKinetra::defaultGuidePlacesEndAtTheSourceReadme() {
    Kinetra window;
    QCOMPARE(window.guidePlaces.size(), 2);
    // Only the end of the path is compared, because what comes before it depends on where the
    // executable lies.
    QVERIFY(window.guidePlaces[0].endsWith(QStringLiteral("/../share/doc/kinetra/README.md")));
    QVERIFY(QFileInfo(window.guidePlaces[1]).isFile());
}

void TestKinetra::withAParentIsASecondaryWindow() {
    QWidget parent;
    {
        Kinetra window(&parent);
        // A widget with a parent is normally drawn inside it. isWindow() shows that the main
        // window keeps its own frame although the parent is set.
        QVERIFY(window.master->isWindow());
        QCOMPARE(window.master->parentWidget(), &parent);
    }
    // The parent is still alive here, so an empty result means that Kinetra's own destruction
    // removed the main window and did not leave it for the parent to delete.
    QVERIFY(parent.findChildren<QMainWindow*>().isEmpty());  // gone with its Kinetra
}

void TestKinetra::sectionsSitWhereTheLayoutPutsThem() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));

    QLabel* heading = labelWithText(window, QStringLiteral("Data entry"));
    QVERIFY(heading);
    QVERIFY(heading->font().bold());
    // The sections are reached by climbing from a known control: Title lies in the table, the
    // table in the data-entry section. Putting another container between them would shift every
    // such step and make the positions below describe the wrong widget.
    QWidget* table = window.Title->parentWidget();
    QWidget* dataEntry = table->parentWidget();
    QWidget* options = window.Temperatura->parentWidget();
    QWidget* question = labelWithText(window, "Do you want to consider diffusion?")->parentWidget();
    QWidget* diffusionSection = question->parentWidget();
    QWidget* resultsFrame = window.salida->parentWidget();
    QWidget* resultsSection = resultsFrame->parentWidget();

    // All positions are in content coordinates, whatever the nesting. The data-entry section at
    // (10, 20) and its table at (20, 30), for instance, mean an inset of 10 pixels each way, and
    // the results frame starts 70 pixels below the top of its section.
    const struct {
        const char* what;
        const QWidget* control;
        QPoint at;
    } places[] = {
        {"heading", heading, {10, 10}},
        {"data-entry section", dataEntry, {10, 20}},
        {"data-entry table", table, {20, 30}},
        {"options section", options, {30, 315}},
        {"diffusion section", diffusionSection, {30, 440}},
        {"question block", question, {31, 450}},
        {"solvent block", window.solvent->parentWidget(), {30, 470}},
        {"radius block", window.radius_react_1->parentWidget(), {140, 470}},
        {"results section", resultsSection, {370, 20}},
        {"Cage Effects?", labelWithText(window, "Cage Effects?"), {450, 30}},
        {"cage yes", window.cage_efects->button(1), {560, 30}},
        {"cage No", window.cage_efects->button(0), {600, 30}},
        {"Print data input?", labelWithText(window, "Print data input?"), {640, 30}},
        {"print yes", window.print_data->button(1), {760, 30}},
        {"print No", window.print_data->button(0), {800, 30}},
        {"run button", runButton(window), {620, 60}},
        {"results frame", resultsFrame, {370, 90}},
    };
    // The name from the table is the failure message, since the comparison alone would not tell
    // which control is out of place.
    for (const auto& place : places)
        QVERIFY2(onContent(window, place.control) == place.at, place.what);

    // The sections may be larger than what is seen of them: the diffusion section starts at y 440
    // and is 400 high, so it runs to 839, past the content's height of 605. It also covers x 30 to
    // 429 while the results section starts at 370, which gives the overlap that
    // laterSectionsLieOnTop probes.
    QCOMPARE(dataEntry->size(), QSize(360, 290));
    QCOMPARE(diffusionSection->size(), QSize(400, 400));
    QCOMPARE(resultsSection->size(), QSize(1000, 700));
}

void TestKinetra::laterSectionsLieOnTop() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));
    QWidget* resultsFrame = window.salida->parentWidget();
    QWidget* resultsSection = resultsFrame->parentWidget();

    // The results section, built after the diffusion section, lies on top where they overlap.
    QWidget* atOverlap = content(window)->childAt(400, 590);
    // childAt() returns the deepest visible child at the point, so the hit may be the section
    // itself or something inside it. The point (400, 590) lies in both sections, as the diffusion
    // section spans x 30 to 429 and the results section begins at 370.
    QVERIFY(atOverlap == resultsSection || resultsSection->isAncestorOf(atOverlap));
    // The panels sit side by side with their bars beneath, inside the window.
    QCOMPARE(window.salida2->x(), window.salida->x() + window.salida->width());
    // salidaScroll is a bar of its own, placed directly under the panel and equally wide, apart
    // from the scroll bar the panel has inside.
    QCOMPARE(salidaScroll(window)->y(), window.salida->y() + window.salida->height());
    QCOMPARE(salidaScroll(window)->width(), window.salida->width());
    // geometry() is relative to the results section, which sits at (370, 20), so the shift turns
    // it into content coordinates. The notes start at y 520, and the frame has to end above them.
    QVERIFY(resultsFrame->geometry().translated(370, 20).bottom() < 520);
    // The heading stays whole above the data-entry frame that starts under its text.
    QLabel* heading = labelWithText(window, QStringLiteral("Data entry"));
    const QRect headingArea = heading->geometry();
    // Confirms that the heading really reaches into the data-entry section, which starts at y 20.
    // Without this overlap the next check would pass whatever the stacking order.
    QVERIFY(headingArea.bottom() >= 20);
    // Probes the lowest pixel row of the heading, the part the section would cover if it were
    // stacked above.
    QCOMPARE(content(window)->childAt(headingArea.center().x(), headingArea.bottom()), heading);
}

void TestKinetra::notesAndRunButton() {
    Kinetra window;
    // The notes are found by object name, so renaming them in the window makes this lookup return
    // null.
    auto* units = content(window)->findChild<NoteLabel*>(QStringLiteral("unitsNote"));
    auto* ph = content(window)->findChild<NoteLabel*>(QStringLiteral("phNote"));
    QVERIFY(units && ph);
    QCOMPARE(units->text(), QStringLiteral("Rate constant units:\n-For bimolecular(M-1 s-1)\n "
                                           "-For unimolecular reactions(s-1)"));
    QCOMPARE(units->alignment(), Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(units->frameShadow(), QFrame::Raised);
    QCOMPARE(units->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(onContent(window, units), QPoint(370, 520));

    QCOMPARE(ph->text(), QStringLiteral("Please note that pH is not\nconsidered here.\n\nCheck for "
                                        "updates in \nthis topic"));
    QCOMPARE(ph->alignment(), Qt::Alignment(Qt::AlignHCenter));
    // Qt reports this shape for a cursor made from a custom image, so the pH note has a drawn
    // cursor while the units note keeps the plain arrow.
    QCOMPARE(ph->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(ph->focusPolicy(), Qt::NoFocus);
    QCOMPARE(onContent(window, ph), QPoint(670, 520));
    // Both notes end above the window's bottom edge.
    for (const NoteLabel* note : {units, ph})
        QVERIFY(onContent(window, note).y() + note->height() <= 600);
}

void TestKinetra::focusStartsInSecondPanel() {
    Kinetra window;
    window.master->show();
    // Waiting for exposure would not be enough: focusWidget() is null until one of the
    // application's windows is active.
    QVERIFY(QTest::qWaitForWindowActive(window.master));
    QCOMPARE(QApplication::focusWidget(), window.salida2);
}

void TestKinetra::temperatureBoxFollowsReact1() {
    QTemporaryDir dir;
    // All three logs begin with this same block, so they differ only in their temperature and
    // free-energy lines.
    const QByteArray job = " Initial command:\n ----\n job\n ----\n";
    const QString warm =
        writeLog(dir, "warm.log",
                 job +
                     " Temperature   310.000 Kelvin.  Pressure   1.00000 Atm.\n"
                     " Sum of electronic and thermal Free Energies=         -40.5\n");
    const QString standard =
        writeLog(dir, "standard.log",
                 job +
                     " Temperature   298.150 Kelvin.  Pressure   1.00000 Atm.\n"
                     " Sum of electronic and thermal Free Energies=         -55.25\n");
    const QString noTemperature =
        writeLog(dir, "single_point.log",
                 job + " Sum of electronic and thermal Free Energies=         -96.125\n");
    // An empty path means there is no log to choose, so the test stops here before a row is given
    // one.
    QVERIFY(!warm.isEmpty() && !standard.isEmpty() && !noTemperature.isEmpty());

    Kinetra window;
    browse(window.React_2, warm);  // another row leaves the temperature box alone
    QCOMPARE(window.React_2->datoentrada->text(), QStringLiteral("-40.5"));
    QCOMPARE(window.Temperatura->text(), QStringLiteral("298.15"));
    QVERIFY(window.Temperatura->isEnabled());

    // The files are chosen one after another in the same row without clearing it, so each must
    // replace the values of the one before. Numbers lose their padding but keep at least one
    // decimal: 310.000 shows as "310.0" and 298.150 as "298.15". A log without a temperature line
    // shows "nan".
    const struct {
        QString file;
        const char* temperature;
        const char* freeEnergy;
    } choices[] = {{warm, "310.0", "-40.5"},
                   {standard, "298.15", "-55.25"},
                   {noTemperature, "nan", "-96.125"}};
    for (const auto& choice : choices) {
        browse(window.React_1, choice.file);
        QCOMPARE(window.Temperatura->text(), QString::fromLatin1(choice.temperature));
        // Once React-1 has a file the box is locked, even when that file gave no temperature.
        QVERIFY(!window.Temperatura->isEnabled());
        QCOMPARE(window.React_1->datoentrada->text(), QString::fromLatin1(choice.freeEnergy));
    }

    window.React_1->clear();
    QCOMPARE(window.React_1->datoentrada->text(), QStringLiteral("0.0"));
    // Clearing the row resets its energy but not the temperature box, which still shows the value
    // from the last file.
    QCOMPARE(window.Temperatura->text(), QStringLiteral("nan"));
}

void TestKinetra::keyPressesInPanelsChangeNothing() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowActive(window.master));
    // Gives Ctrl+V something to insert; with an empty clipboard the paste check would prove
    // nothing.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    for (QPlainTextEdit* panel : {window.salida, window.salida2}) {
        // A cursor on the document writes even where the panel refuses the user's input, and it
        // leaves an edit that an undo could take back.
        QTextCursor end(panel->document());
        end.insertText(QStringLiteral("Pathway:  Title\nG:1.5\n"));
        const QString before = panel->toPlainText();
        panel->setFocus();
        QTest::keyClicks(panel, QStringLiteral("typed"));
        // keyClick() delivers to the panel it is given, so a key that moved the focus, such as
        // Tab, would not divert the later ones.
        for (const int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab})
            QTest::keyClick(panel, Qt::Key(key));
        QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
        // Select-all comes before the cut so that Ctrl+X would have the whole text to remove.
        // Ctrl+Z follows because it could otherwise undo the insertion made above.
        QTest::keyClick(panel, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(panel, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(panel, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel->toPlainText(), before);

        // The mouse still selects: a double click picks the word under it.
        const QPoint onWord =
            panel->cursorRect(QTextCursor(panel->document())).center() + QPoint(4, 0);
        // The point is 4 pixels right of the caret position at the start of the text, hence on the
        // first letter. Mouse events go to the viewport, whose coordinates cursorRect() uses. The
        // double click also replaces the selection left by Ctrl+A, and the word ends before the
        // colon.
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, onWord);
        QCOMPARE(panel->textCursor().selectedText(), QStringLiteral("Pathway"));
    }
}

// A right click in a panel used to open the text area's own menu, whose Paste, Cut and Delete
// changed the panel's text.
void TestKinetra::panelsOpenNoEditingMenu() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowActive(window.master));
    for (QPlainTextEdit* panel : {window.salida, window.salida2}) {
        // A context menu can be asked for with the mouse or with the menu key, and each request
        // carries its own reason, so both are tried.
        for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
            QWidget* menu = nullptr;
            // A menu that opens runs its own loop; this closes it and notes that it was there.
            QTimer::singleShot(0, panel, [&menu] {
                menu = QApplication::activePopupWidget();
                if (menu) menu->close();
            });
            const QPoint at(10, 10);
            // The event carries the same point twice, relative to the viewport and on the screen,
            // and the two have to agree.
            QContextMenuEvent event(reason, at, panel->viewport()->mapToGlobal(at));
            QApplication::sendEvent(panel->viewport(), &event);
            // When no menu opened, the timer has not fired yet; this runs it while the variable it
            // writes to still exists. It also catches a menu that was shown without a loop of its
            // own.
            QCoreApplication::processEvents();
            QVERIFY(!menu);
        }
    }
}

void TestKinetra::horizontalBarsFollowThePanels() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));
    QTextCursor end(window.salida->document());
    end.insertText(QString(200, QLatin1Char('x')) + QLatin1Char('\n'));
    // Lets pending layout and scroll bar updates run before the ranges are read.
    QCoreApplication::processEvents();

    QScrollBar* view = window.salida->horizontalScrollBar();
    QVERIFY(view->maximum() > 0);
    // The separate bar must take over the range of the panel's own bar, or its far end would not
    // match the end of the text.
    QCOMPARE(salidaScroll(window)->maximum(), view->maximum());
    QCOMPARE(salida2Scroll(window)->maximum(), 0);  // the other panel's text is short

    // The link is tested in both directions: moving the outer bar scrolls the panel to 50, then
    // scrolling the panel to 20 moves the outer bar.
    salidaScroll(window)->setValue(50);
    QCOMPARE(view->value(), 50);
    view->setValue(20);
    QCOMPARE(salidaScroll(window)->value(), 20);
    QCOMPARE(window.salida2->horizontalScrollBar()->value(), 0);
}

void TestKinetra::diffusionToggleEnablesItsControls() {
    Kinetra window;
    window.master->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.master));
    // setText() works on disabled boxes, as disabling only blocks the user. The values are there
    // to show that switching diffusion on and off keeps them.
    window.radius_react_1->setText(QStringLiteral("2.5"));
    window.radius_react_2->setText(QStringLiteral("1.5"));
    window.reaction_distance->setText(QStringLiteral("3.0"));
    window.solvent->setCurrentText(QStringLiteral("Water"));
    const QList<QWidget*> controls = {window.radius_react_1, window.radius_react_2,
                                      window.reaction_distance, window.solvent};
    // Taken with "Water" in the field and diffusion off, and compared again after the switch back,
    // so a field that stayed white would be noticed.
    const QColor offField = fieldColour(window.solvent);
    QCOMPARE(offField, QColor("#f0f0f0"));

    // A real click on the "yes" button sends the signals a user would cause, which setting the
    // state of the controls directly would bypass.
    QTest::mouseClick(window.diffusion->button(1), Qt::LeftButton);
    QCOMPARE(window.diffusion->checkedId(), 1);
    for (QWidget* control : controls) QVERIFY(control->isEnabled());
    QCOMPARE(fieldColour(window.solvent), QColor("white"));

    QTest::mouseClick(window.diffusion->button(0), Qt::LeftButton);
    QCOMPARE(window.diffusion->checkedId(), 0);
    for (QWidget* control : controls) QVERIFY(!control->isEnabled());
    QCOMPARE(fieldColour(window.solvent), offField);
    QCOMPARE(window.radius_react_1->text(), QStringLiteral("2.5"));
    QCOMPARE(window.radius_react_2->text(), QStringLiteral("1.5"));
    QCOMPARE(window.reaction_distance->text(), QStringLiteral("3.0"));
    QCOMPARE(window.solvent->currentText(), QStringLiteral("Water"));
}

void TestKinetra::exitAndCloseEndTheEventLoop() {
    // A loop that does not end would hang the test: a late timer ends it and fails the test.
    bool forced = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&forced] {
        forced = true;
        QCoreApplication::exit(1);
    });
    {
        Kinetra window;
        // The zero timer fires only once run() is processing events. Triggering Exit before that
        // would ask a loop to end that has not started.
        QTimer::singleShot(0, window.master, [&] { menuEntry(window, "File", "Exit")->trigger(); });
        guard.start(10000);
        window.run();
        QVERIFY(!forced);
    }
    {
        // An open About window does not keep the program running once the main window closes.
        Kinetra window;
        QTimer::singleShot(0, window.master, [&] {
            menuEntry(window, "help", "About")->trigger();
            window.master->close();
        });
        // Starting the timer again restarts its full 10 seconds, so time used by the first block
        // does not count against this one.
        guard.start(10000);
        window.run();
        QVERIFY(!forced);
    }
}

// A read that never ends used to keep the window from closing: the modal wait alert made Qt drop
// its close. Now nothing modal blocks it; closing it during a read gives the read up, the row
// ends unread, and the event loop ends; the worker, still blocked, holds nothing of the window.
void TestKinetra::closingDuringAReadEndsTheProgram() {
    bool forced = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&forced] {
        forced = true;
        QCoreApplication::exit(1);
    });
    // Both flags are shared pointers copied into the reader, because the worker can outlive the
    // window and must not refer to locals of this test.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        Kinetra window;
        // A normal read first gives the row a structure, so the checks at the end show that giving
        // up the second read leaves the row empty and not with its earlier file.
        browse(window.React_1, dataFile("gui/one_job.log"));
        EntradaDato* row = window.React_1;
        // Replaced only after the first read, so that one is not held back. This reader polls
        // every 5 ms and cannot finish until the test sets the release flag.
        row->readerFactory = [release, finished](const std::string& filename) {
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto reader = readLogGaussian(filename);
            *finished = true;
            return reader;
        };
        row->readGrace = std::chrono::milliseconds(0);
        // Answers the file choice at once, so the click below goes on to the read without a dialog
        // to wait for.
        row->chooseFile = [](QWidget*) { return dataFile("gui/three_jobs.log"); };
        // The three results start with the values that fail the test, so a watcher that never ran
        // cannot pass for a good outcome.
        bool closed = false;
        bool blockedByModal = true;
        bool tookInput = true;
        ModalWatcher closer([&](QWidget* modal, int) {
            // A failure here leaves only this lambda. The start values above then remain and fail
            // the checks after run().
            QVERIFY(qobject_cast<WaitAlert*>(modal));
            // Qt drops the window manager's close of a window that a modal dialog blocks.
            blockedByModal = QGuiApplication::modalWindow() != nullptr;
            tookInput = window.master->isEnabled() || runButton(window)->isEnabled();
            // close() returns whether the window accepted it, so a refusal during the read is seen
            // directly.
            closed = window.master->close();
        });
        // The click has to happen inside the running loop, since the watcher closes the window
        // while the read is in progress.
        QTimer::singleShot(0, window.master, [row] { row->botonActivo->click(); });
        guard.start(10000);
        window.run();
        QVERIFY(!forced);
        QVERIFY(closed);
        QVERIFY(!blockedByModal);
        QVERIFY(!tookInput);  // no other control takes input during the read
        QVERIFY(!window.master->isVisible());
        // The window was disabled for the read and has to be usable again once the read is given
        // up, even though it is now hidden.
        QVERIFY(window.master->isEnabled());
        QCOMPARE(closer.seen, 1);
        QVERIFY(!row->reading());
        QVERIFY(!row->get_Estructura_Seleccionada());
        QCOMPARE(row->labelEtiquetafilename->text(), QString());
    }
    *release = true;
    // The flag is set after the window is destroyed, so the worker completes with no window left.
    // Waiting for it keeps the thread from still running when the test ends.
    QTRY_VERIFY(*finished);  // the late result lands in state nobody else holds
}

// Supplies a main() that creates the QApplication these widgets need and runs the tests. The moc
// output is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestKinetra)
#include "TestKinetra.moc"
