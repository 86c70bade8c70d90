// SPDX-License-Identifier: MIT
// The run button on the S1 reaction set (CH4 + NH2 -> CH3 + NH3): what reaches the panels, the
// history and the Tunneling box, and that a failing run changes none of them.

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "KinetraFixture.h"
#include "report/RunText.h"
#include "text/NumberText.h"

using namespace kinetra;
using namespace kinetra::test;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

void clickRun(Kinetra& window) { QTest::mouseClick(runButton(window), Qt::LeftButton); }

enum class Failure {
    LettersInRadius,
    SpacesInDegeneracy,
    DisabledBoxText,
    NoTransitionState,
    ZeroRadiusWithDiffusion,
    BarrierBelowReaction,
    MinimumAsTransitionState,
    ProductInSecondRow,
    ZeroFrequency,
    ZeroKelvin
};

// A copy of a real S1 file with one text replaced, browsed into `row`: the smallest change
// that gives the run a bad input.
bool browseEdited(EntradaDato* row, const QTemporaryDir& dir, const char* name,
                  const QByteArray& from, const QByteArray& to) {
    QFile original(dataFile(name));
    if (!original.open(QIODevice::ReadOnly)) return false;
    QByteArray text = original.readAll();
    if (!text.contains(from)) return false;
    text.replace(from, to);
    browse(row, writeLog(dir, QLatin1String(name), text));
    return row->get_Estructura_Seleccionada() != nullptr;
}

}  // namespace

Q_DECLARE_METATYPE(Failure)

class TestRunCalc : public QObject {
    Q_OBJECT
private slots:
    void runOnTheS1Files();
    void secondRunAppendsAfterTheFirst();
    void cageEffectsBreakTheLines();
    void emptyTitleAndDegeneracy();
    void failedRunChangesNothing_data();
    void failedRunChangesNothing();
};

void TestRunCalc::runOnTheS1Files() {
    Kinetra window;
    QVERIFY(loadS1(window));
    QCOMPARE(window.trasition_rate->datoentrada->text(), QStringLiteral("-96.28005"));
    clickRun(window);

    QCOMPARE(window.Ejecuciones.size(), std::size_t(1));
    const Ejecucion& run = *window.Ejecuciones[0].run;
    QCOMPARE(window.salida->toPlainText(), q(firstPanelBlock(run)));
    QCOMPARE(window.salida2->toPlainText(), q(secondPanelBlock(run)));
    QCOMPARE(window.Tunneling->text(), q(twoDecimalText(run.CalcularTunel.G)));
    QVERIFY(!window.Tunneling->isEnabled());
    // A clean run has nothing to say; the history keeps where each species came from.
    QCOMPARE(messageLine(window)->text(), QString());
    const RunRequest& request = window.Ejecuciones[0].request;
    QCOMPARE(QString::fromStdString(request[Role::TransitionState]->file),
             dataFile("s1_ts1_freq.out"));
    QCOMPARE(request[Role::TransitionState]->job, std::size_t(0));
    QCOMPARE(window.Ejecuciones[0].names[roleIndex(Role::TransitionState)],
             std::string("s1_ts1_freq.out"));

    // Against the free energies listed for the set: -2.04 kcal/mol of reaction; 18.02 kcal/mol
    // of barrier at 1 atm, 16.12 at 1 M; a single imaginary mode of 1791.18 cm-1 at 298.15 K.
    QVERIFY(window.salida->toPlainText().startsWith(
        "Pathway:  Title\nGibbs Free Energy of \n\treaction (kcal/mol):   -2.04\n\n"
        "Gibbs Free Energy of \n\tactivation  (kcal/mol):   16.12\n\n"));
    QVERIFY(window.salida2->toPlainText().startsWith(
        "Pathway:  Title\nImag. Freq. (cm-1):  \t\t\t-1791.18\n\n"));
    QVERIFY(window.salida2->toPlainText().contains("Temperature (K):  298.15\n\n____"));
    // A hydrogen transfer with a mode this stiff tunnels a lot at room temperature.
    QVERIFY(run.CalcularTunel.G > 10 && run.CalcularTunel.G < 1000);
    QVERIFY(run.rateCte > 1 && std::isfinite(run.rateCte));
}

void TestRunCalc::secondRunAppendsAfterTheFirst() {
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    // The run's temperature comes from Product-1: CH3 relabelled to 350 K tunnels less.
    QFile ch3(dataFile("s1_ch3_freq.out"));
    QVERIFY(ch3.open(QIODevice::ReadOnly));
    QByteArray text = ch3.readAll();
    QVERIFY(text.contains(" Temperature   298.150 Kelvin."));
    text.replace(" Temperature   298.150 Kelvin.", " Temperature   350.000 Kelvin.");
    QTemporaryDir dir;
    browse(window.Product_1, writeLog(dir, "ch3_350K.out", text));
    window.Title->setText(QStringLiteral("at 350 K"));
    clickRun(window);

    QCOMPARE(window.Ejecuciones.size(), std::size_t(2));
    const Ejecucion& first = *window.Ejecuciones[0].run;
    const Ejecucion& second = *window.Ejecuciones[1].run;
    QCOMPARE(second.temp, 350.0);
    QVERIFY(twoDecimalText(first.CalcularTunel.G) != twoDecimalText(second.CalcularTunel.G));
    QCOMPARE(window.salida->toPlainText(), q(firstPanelBlock(first) + firstPanelBlock(second)));
    QCOMPARE(window.salida2->toPlainText(), q(secondPanelBlock(first) + secondPanelBlock(second)));
    QCOMPARE(window.Tunneling->text(), q(twoDecimalText(second.CalcularTunel.G)));
}

void TestRunCalc::cageEffectsBreakTheLines() {
    Kinetra window;
    QVERIFY(loadS1(window));
    QTest::mouseClick(window.cage_efects->button(1), Qt::LeftButton);
    clickRun(window);

    QVERIFY(window.Ejecuciones[0].run->cage_efects);
    const QString first = window.salida->toPlainText();
    QCOMPARE(first, q(firstPanelBlock(*window.Ejecuciones[0].run)));
    QCOMPARE(first.count(QLatin1Char('\n')), 16);
    QVERIFY(first.contains("\tactivation with cage effects \n\t (kcal/mol):   "));
    QVERIFY(first.contains("Rate Constant \n\twith cage effects :    "));
    QVERIFY(window.salida2->toPlainText().contains("Temperature (K):  298.15\n\n\n\n____"));
}

void TestRunCalc::emptyTitleAndDegeneracy() {
    Kinetra window;
    QVERIFY(loadS1(window));
    window.Title->clear();
    window.Reaction_path_degeneracy->clear();
    clickRun(window);

    QVERIFY(window.salida->toPlainText().startsWith("Pathway:  \n"));
    QVERIFY(window.salida2->toPlainText().startsWith("Pathway:  \n"));
    QVERIFY(window.salida->toPlainText().contains("Rate Constant :    0.00e+00\n"));
    QCOMPARE(window.Ejecuciones[0].run->degeneracy, 0.0);
}

// Each failure, whether it throws or only has an error finding, leaves the run's outputs as they
// were and says why on the message line, in red, naming the row or box.
void TestRunCalc::failedRunChangesNothing_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("line");     // how the message line starts
    QTest::addColumn<QString>("message");  // part of what standard error gets
    QTest::newRow("letters in a radius box")
        << Failure::LettersInRadius << "Error: Radius of Reactant-1: Not a number: 'abc'"
        << "Not a number: 'abc'";
    QTest::newRow("spaces in the degeneracy box")
        << Failure::SpacesInDegeneracy << "Error: Reaction path degeneracy: Not a number"
        << "Not a number";
    QTest::newRow("text left in a disabled box")
        << Failure::DisabledBoxText << "Error: Reaction distance: Not a number: '3,5'"
        << "Not a number: '3,5'";
    QTest::newRow("no transition state")
        << Failure::NoTransitionState << "Error: Transition state: no transition state is loaded"
        << "Please check your files";
    QTest::newRow("diffusion in water, radii empty")
        << Failure::ZeroRadiusWithDiffusion << "Error: diffusion is on, but the radius of React-1"
        << "division by zero";
    QTest::newRow("Eckart fails without NH3")
        << Failure::BarrierBelowReaction << "Error: Product-1: the reverse barrier is not positive"
        << "Energy barrier or imaginary frequency";
    // These two used to run through to nan results that were shown and kept as if they were fine.
    QTest::newRow("a minimum as the transition state")
        << Failure::MinimumAsTransitionState
        << "Error: Transition state: s1_ch4_freq.out has no imaginary frequency"
        << "error: Transition state: s1_ch4_freq.out has no imaginary frequency";
    QTest::newRow("the only product in the Product-2 row")
        << Failure::ProductInSecondRow
        << "Error: Product-2: Product-2 is loaded but Product-1 is empty"
        << "error: Product-2: Product-2 is loaded but Product-1 is empty";
    // Once a bare "division by zero" or "exp overflow": the line names the input and its role.
    QTest::newRow("an imaginary frequency of 0")
        << Failure::ZeroFrequency
        << "Error: Transition state: s1_ts1_freq.out announces one "
           "imaginary frequency, but the first frequency is 0.00 cm^-1"
        << "error: Transition state: s1_ts1_freq.out announces one imaginary frequency";
    QTest::newRow("Product-1 at 0 K")
        << Failure::ZeroKelvin << "Error: Product-1: the run's temperature, Product-1's, is 0.00 K"
        << "the run's temperature, Product-1's, is 0.00 K";
}

void TestRunCalc::failedRunChangesNothing() {
    QFETCH(Failure, failure);
    QFETCH(QString, line);
    QFETCH(QString, message);
    Kinetra window;
    QVERIFY(loadS1(window));
    clickRun(window);
    const Shown before = shown(window);
    const QTemporaryDir dir;

    switch (failure) {
    case Failure::LettersInRadius:
        QTest::mouseClick(window.diffusion->button(1), Qt::LeftButton);
        window.radius_react_1->setText(QStringLiteral("abc"));
        break;
    case Failure::SpacesInDegeneracy:
        window.Reaction_path_degeneracy->setText(QStringLiteral("  "));
        break;
    case Failure::DisabledBoxText:  // typed while diffusion was on, then switched off
        QTest::mouseClick(window.diffusion->button(1), Qt::LeftButton);
        window.reaction_distance->setText(QStringLiteral("3,5"));
        QTest::mouseClick(window.diffusion->button(0), Qt::LeftButton);
        break;
    case Failure::NoTransitionState: window.trasition_rate->clear(); break;
    case Failure::ZeroRadiusWithDiffusion:
        QTest::mouseClick(window.diffusion->button(1), Qt::LeftButton);
        window.solvent->setCurrentText(QStringLiteral("Water"));
        break;
    case Failure::BarrierBelowReaction:  // CH4 + NH2 -> CH3 lies above the transition state
        window.product_2->clear();
        break;
    case Failure::MinimumAsTransitionState:
        browse(window.trasition_rate, dataFile("s1_ch4_freq.out"));
        break;
    case Failure::ProductInSecondRow:
        window.Product_1->clear();
        window.product_2->clear();
        browse(window.product_2, dataFile("s1_ch3_freq.out"));
        break;
    case Failure::ZeroFrequency:
        QVERIFY(browseEdited(window.trasition_rate, dir, "s1_ts1_freq.out",
                             " Frequencies --  -1791.1825", " Frequencies --     0.0000"));
        break;
    case Failure::ZeroKelvin:
        QVERIFY(browseEdited(window.Product_1, dir, "s1_ch3_freq.out",
                             " Temperature   298.150 Kelvin.", " Temperature     0.000 Kelvin."));
        break;
    }
    CerrCapture cerr;
    clickRun(window);

    QVERIFY(shown(window) == before);
    QVERIFY2(cerr.text().find(message.toStdString()) != std::string::npos, cerr.text().c_str());
    QCOMPARE(messageLine(window)->severity(), std::optional<Severity>(Severity::Error));
    QVERIFY2(messageLine(window)->text().startsWith(line), qPrintable(messageLine(window)->text()));
}

QTEST_MAIN(TestRunCalc)
#include "TestRunCalc.moc"
