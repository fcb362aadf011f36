// The kernel library is found beside the program and bound by export name; without it the
// program names what is missing and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct ProbeRun {
    // The exit status is -1 unless the probe ended normally; out and err hold what it wrote to
    // stdout and stderr.
    int status = -1;
    std::string out, err;
};

class Binding : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // mkdtemp replaces the XXXXXX to make a fresh folder for each test. The probe is copied
        // into it, so that folder becomes the program's own folder, and the library search sees
        // only what the test puts there.
        char name[] = "/tmp/vellora-binding-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        fs::copy_file(RASTREL_PROBE, dir / "rastrel_probe");
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ProbeRun RunProbe() {
        // Single quotes keep a path that contains spaces as one shell word.
        auto quoted = [](const fs::path& p) {
            std::string q(1, '\'');
            q += p.string();
            q += '\'';
            return q;
        };
        std::string command = quoted(dir / "rastrel_probe");
        command += " >" + quoted(dir / "out");
        command += " 2>" + quoted(dir / "err");
        const int raw = std::system(command.c_str());
        ProbeRun run;
        // WIFEXITED is false after death by a signal, so a crash reads as -1 and never as an exit
        // code.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Read(dir / "out");
        run.err = Read(dir / "err");
        return run;
    }
};

TEST_F(Binding, KernelsAreFoundBesideTheProgram) {
    fs::copy_file(RASTREL_LIBRARY, dir / "librastrel.so");
    const ProbeRun run = RunProbe();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ok 255\n");
}

TEST_F(Binding, AMissingLibraryIsNamedAndEndsTheProgram) {
    // Nothing was copied, so neither candidate path exists, and the message names the path beside
    // the program.
    const ProbeRun run = RunProbe();
    EXPECT_NE(run.status, 0);
    // Empty stdout shows the process ended at the first kernel call, before it printed anything.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("error: The pixel kernel library \"" + (dir / "librastrel.so").string() +
                           "\" cannot be loaded"),
              std::string::npos)
        << run.err;
}

TEST_F(Binding, AMissingExportIsNamedAndEndsTheProgram) {
    // The stub library loads, but it lacks the SetColour export, so the failure comes from Bind
    // and not from dlopen.
    fs::copy_file(RASTREL_STUB, dir / "librastrel.so");
    const ProbeRun run = RunProbe();
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("has no function \"SetColour\""), std::string::npos) << run.err;
    // One message, not one per attempt.
    EXPECT_EQ(run.err.find("Vellora:"), run.err.rfind("Vellora:")) << run.err;
}

} // namespace
