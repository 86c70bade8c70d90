// SPDX-License-Identifier: MIT
// Real Gaussian outputs: the values the reader finds against those taken from the files by
// hand, and the byte prefilter against a plain scan that offers every line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "read_log_gaussian/read_log_gaussian.h"

namespace kinetra {
namespace {

using testing::dataPath;
using testing::plainScan;
using testing::slurp;

TEST(RealFiles, valuesMatchThoseReadByHand) {
    const struct {
        const char* file;
        double zpe;
        double enthalpy;
        double freeEnergy;
        double imaginaryFrequency;  // NaN: not a transition state
    } cases[] = {
        {"s1_ch4_freq.out", -40.438407, -40.434596, -40.455716, NAN},
        {"s1_nh2_freq.out", -55.834739, -55.830959, -55.853048, NAN},
        {"s1_ts1_freq.out", -96.253744, -96.248094, -96.280050, -1791.1825},
        {"s1_ch3_freq.out", -39.779000, -39.775003, -39.797086, NAN},
        {"s1_nh3_freq.out", -56.496912, -56.493099, -56.514936, NAN},
        {"scf_one_space_h_cbsqb3.log", -0.502156, -0.499795, -0.512810, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const read_log_gaussian reader(dataPath(c.file));
        ASSERT_EQ(reader.Estructuras.size(), 1u);
        const Estructura& job = *reader.Estructuras[0];
        // Exact equality works here because the expected literal and the number in the file are
        // the same decimal, so both round to the same double; trailing zeros, as in -96.280050,
        // make no difference.
        EXPECT_EQ(job.zpe.getValue(), c.zpe);
        EXPECT_EQ(job.eH_ts.getValue(), c.enthalpy);
        EXPECT_EQ(job.Thermal_Free_Enthalpies.getValue(), c.freeEnergy);
        EXPECT_EQ(job.temp.getValue(), 298.15);
        // NaN is not equal to itself, so EXPECT_EQ would fail even when the reader rightly found
        // no imaginary frequency. This branch also catches a value reported for a structure that
        // has none.
        if (std::isnan(c.imaginaryFrequency)) {
            EXPECT_TRUE(std::isnan(job.frecNeg.getValue()));
        } else {
            EXPECT_EQ(job.frecNeg.getValue(), c.imaginaryFrequency);
        }
        EXPECT_TRUE(job.normalTerm.getValue());
    }
}

TEST(RealFiles, transitionStateTextForm) {
    const read_log_gaussian reader(dataPath("s1_ts1_freq.out"));
    const Estructura& ts = *reader.Estructuras[0];
    EXPECT_EQ(ts.chkPointFil.getValue(), "check.chk\n");
    EXPECT_EQ(ts.comand.getValue(), "");    // its route is written "#P"
    EXPECT_EQ(ts.jobtitle.getValue(), "");  // its title frame has three hyphens
    EXPECT_EQ(ts.scf.getValue(), "-96.1877059652");
    EXPECT_EQ(ts.chargeMultiplicity.text(), "Charge: 0 Multiplicity: 2");
    const std::string form = ts.text();
    // rfind with position 0 can match only at the very start, so this checks how the text begins
    // without searching the rest. The empty line after the checkpoint is there because the stored
    // name keeps its own line end.
    EXPECT_EQ(form.rfind("ChkPoint File : check.chk\n\nImaginary frequency: -1791.1825\n", 0), 0u);
    EXPECT_NE(form.find("  Last set of orbitals out of a total of: 1\n"), std::string::npos);
    EXPECT_EQ(ts.listaOrbitales.getValue().BL.size(), 89u);
    // A file with one job still gets the number 0 and the closing rule, wrapped round the job's
    // own text form.
    EXPECT_EQ(reader.text(), "0 " + form + "\n--------------------\n");
}

TEST(RealFiles, skippingLinesByTheirBytesChangesNothing) {
    const char* files[] = {
        "s1_ch4_freq.out",          "s1_nh2_freq.out",
        "s1_ts1_freq.out",          "s1_ch3_freq.out",
        "s1_nh3_freq.out",          "scf_one_space_h_cbsqb3.log",
        "windows_build_b2plyp.log", "two_jobs_second_single_point.log",
        "s4_ethene_cbsqb3.log",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // The plain scan offers each line to the active recognisers, so it shows what the result
        // should be when no line is skipped. A new recogniser whose marker the prefilter does not
        // look for shows up here as a difference, provided one of these files contains it.
        const auto expected = plainScan(slurp(dataPath(file)));
        const read_log_gaussian reader(dataPath(file));
        // Checked before the loop, which indexes the reader's jobs by the plain scan's count.
        ASSERT_EQ(reader.Estructuras.size(), expected.size());
        // Comparing the descriptions also covers the line each recogniser took, its active state
        // and the atoms of the geometry, so a right value taken from the wrong line still fails.
        for (std::size_t job = 0; job < expected.size(); ++job)
            EXPECT_EQ(testing::describe(*reader.Estructuras[job]),
                      testing::describe(*expected[job]));
    }
}

}  // namespace
}  // namespace kinetra
