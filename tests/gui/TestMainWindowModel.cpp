// SPDX-License-Identifier: MIT
// The main window's inputs as one value: each edit of a control the run reads reaches inputs()
// at once, as typed, and the run button builds its request from that value.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

#include "KinetraFixture.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

enum class Edit { Title, Degeneracy, Radius1, Distance, Solvent, Cage, PrintData };

// Types `text` over what `box` holds, key by key, as the user would.
void typeOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void clickYes(QButtonGroup* group) { QTest::mouseClick(group->button(1), Qt::LeftButton); }

}  // namespace

Q_DECLARE_METATYPE(Edit)

class TestMainWindowModel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(noWindowLeft()); }
    void followsEachEdit_data();
    void followsEachEdit();
    void followsTheRows();
    void runTakesTheInputs();
};

void TestMainWindowModel::followsEachEdit_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("typed");
    QTest::newRow("title") << Edit::Title << "CH4 + NH2";
    // A box keeps its text as typed, a number or not; the run reads it when it runs.
    QTest::newRow("degeneracy, not a number") << Edit::Degeneracy << "2x";
    QTest::newRow("radius") << Edit::Radius1 << "1.5";
    QTest::newRow("distance") << Edit::Distance << " 3e0 ";
    QTest::newRow("solvent typed") << Edit::Solvent << "Toluene";
    QTest::newRow("cage") << Edit::Cage << "";
    QTest::newRow("print data") << Edit::PrintData << "";
}

void TestMainWindowModel::followsEachEdit() {
    QFETCH(Edit, edit);
    QFETCH(QString, typed);
    Kinetra window;
    const MainWindowInputs before = window.inputs();
    QCOMPARE(before.title, std::string("Title"));
    QCOMPARE(before.text(NumberBox::Degeneracy), std::string("1"));
    QSignalSpy changed(&window.model(), &MainWindowModel::inputsChanged);
    clickYes(window.diffusion);  // the radius boxes and the solvent take typing only now
    QVERIFY(window.inputs().diffusion);
    const std::string text = typed.toStdString();
    const MainWindowInputs& now = window.inputs();
    switch (edit) {
    case Edit::Title:
        typeOver(window.Title, typed);
        QCOMPARE(now.title, text);
        break;
    case Edit::Degeneracy:
        typeOver(window.Reaction_path_degeneracy, typed);
        QCOMPARE(now.text(NumberBox::Degeneracy), text);
        QVERIFY_THROWS_EXCEPTION(NumberBoxError, now.number(NumberBox::Degeneracy));
        break;
    case Edit::Radius1:
        typeOver(window.radius_react_1, typed);
        QCOMPARE(now.text(NumberBox::Radius1), text);
        QCOMPARE(now.request().settings.radius1, 1.5);
        break;
    case Edit::Distance:
        typeOver(window.reaction_distance, typed);
        QCOMPARE(now.text(NumberBox::Distance), text);
        QCOMPARE(now.request().settings.distance, 3.0);
        break;
    case Edit::Solvent:
        typeOver(window.solvent->lineEdit(), typed);
        QCOMPARE(now.solvent, text);
        break;
    case Edit::Cage:
        clickYes(window.cage_efects);
        QVERIFY(now.cage && !now.printData);
        break;
    case Edit::PrintData:
        clickYes(window.print_data);
        QVERIFY(now.printData && !now.cage);
        break;
    }
    QVERIFY(changed.count() >= 2);  // the diffusion click, then the edit
}

// A row that takes a structure puts it in the inputs with its file and job; clearing the row
// takes it out again.
void TestMainWindowModel::followsTheRows() {
    Kinetra window;
    QVERIFY(!window.inputs()[Role::React1]);
    browse(window.React_1, dataFile("s1_ch4_freq.out"));
    const auto& held = window.inputs()[Role::React1];
    QVERIFY(held);
    QCOMPARE(held->structure, window.React_1->get_Estructura_Seleccionada());
    QCOMPARE(QString::fromStdString(held->file), dataFile("s1_ch4_freq.out"));
    QCOMPARE(held->job, std::size_t{0});
    QVERIFY(!window.inputs()[Role::React2]);
    QTest::mouseClick(window.React_1->botonclearfile, Qt::LeftButton);
    QVERIFY(!window.inputs()[Role::React1]);
}

// The run's request is the inputs' request: the typed degeneracy (2, so the rate constant is
// twice the one at 1, the rest unchanged) and the cage choice reach the run.
void TestMainWindowModel::runTakesTheInputs() {
    Kinetra window;
    QVERIFY(loadS1(window));
    QTest::mouseClick(runButton(window), Qt::LeftButton);
    QCOMPARE(window.Ejecuciones.size(), std::size_t{1});
    const double rateAtOne = window.Ejecuciones.back().run->rateCte;

    typeOver(window.Reaction_path_degeneracy, QStringLiteral("2"));
    typeOver(window.Title, QStringLiteral("twice"));
    const RunRequest expected = window.inputs().request();
    QCOMPARE(expected.settings.degeneracy, 2.0);
    QTest::mouseClick(runButton(window), Qt::LeftButton);
    QCOMPARE(window.Ejecuciones.size(), std::size_t{2});
    const HistoryEntry& entry = window.Ejecuciones.back();
    QCOMPARE(entry.request.settings.degeneracy, 2.0);
    QCOMPARE(entry.request.settings.title, std::string("twice"));
    for (Role role : kRoles) QCOMPARE(entry.request.structure(role), expected.structure(role));
    QVERIFY(std::abs(entry.run->rateCte / rateAtOne - 2.0) < 1e-12);
    QCOMPARE(entry.run->pathway, std::string("twice"));
}

QTEST_MAIN(TestMainWindowModel)
#include "TestMainWindowModel.moc"
