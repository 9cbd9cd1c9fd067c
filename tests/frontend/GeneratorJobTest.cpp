// The generator run on a worker thread: its command line, its answers, failures and cancelling.
#include "frontend/GeneratorJob.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using State = CGeneratorJob::State;

class GeneratorJobTest : public ::testing::Test {
protected:
    // A stand-in generator: a shell script with body, which gets the generator's arguments.
    std::string Generator(const std::string& name, const std::string& body)
    {
        const fs::path path = m_Temp.Path() / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    static State Settled(const CGeneratorJob& job, int* crossings)
    {
        // Polls every 5 ms for up to 2000 rounds, about ten seconds. A job still running at the
        // end is returned as kRunning and fails the check.
        for (int i = 0; i < 2000 && job.Current() == State::kRunning; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return job.Current(crossings);
    }
    testsupport::TempFolder m_Temp;
};

TEST_F(GeneratorJobTest, TheGeneratorsAnswerDecides)
{
    // The stand-ins check the command line, so a wrong call fails too.
    const std::string call = "[ \"$1\" = --data ] && [ \"$2\" = /game ] && [ \"$3\" = --date ] && "
                             "[ \"$4\" = 2026-12-15 ] && [ \"$5\" = --out ] && [ \"$6\" = /data/daily.puz ] || exit 2\n";
    const struct {
        const char* what;
        std::string body;
        State state;
        int crossings;
    } cases[] = {
        {"written", call + "echo crossings 12; echo shortest solutions 3", State::kDone, 12},
        {"no puzzle passed", call + "echo 'no medium puzzle passed' >&2; exit 3", State::kFailed, 0},
        {"an answer without crossings", call + "echo shortest solutions 3", State::kFailed, 0},
        {"a crossing count that is no number", call + "echo crossings many", State::kFailed, 0},
        {"crossings printed but a failure", call + "echo crossings 12; exit 2", State::kFailed, 0},
    };
    // Only a zero exit status with a numeric "crossings" line gives kDone; every failure leaves
    // crossings at 0.
    for (const auto& c : cases) {
        CGeneratorJob job;
        EXPECT_EQ(job.Current(), State::kNone);
        job.Start(Generator("generate", c.body), "/game", {"--date", "2026-12-15"}, "/data/daily.puz");
        int crossings = 0;
        EXPECT_EQ(Settled(job, &crossings), c.state) << c.what;
        EXPECT_EQ(crossings, c.crossings) << c.what;
    }
    CGeneratorJob missing;
    // A generator path with no file behind it ends as kFailed, and a null crossings pointer is
    // accepted.
    missing.Start((m_Temp.Path() / "missing").string(), "/game", {}, "/data/daily.puz");
    EXPECT_EQ(Settled(missing, nullptr), State::kFailed);
}

TEST_F(GeneratorJobTest, CancellingStopsARunInFlight)
{
    const fs::path marker = m_Temp.Path() / "finished";
    CGeneratorJob job;
    // The marker would be written only after the 30-second sleep.
    job.Start(Generator("slow", "sleep 30; touch " + marker.string() + "; echo crossings 9"), "/game", {}, "/x.puz");
    EXPECT_EQ(job.Current(), State::kRunning);
    job.Cancel();
    // Cancel puts the job back to kNone, not kFailed, and does so at once.
    EXPECT_EQ(job.Current(), State::kNone);
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
