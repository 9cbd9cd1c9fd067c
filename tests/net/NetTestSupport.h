// Shared pieces of the exchange tests: a private game folder, a connection to a loopback port,
// and waiting for a request to end.
#pragma once

#include "core/Files.h"
#include "net/HttpConnection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace nettest {

// Points the game's folders at a fresh temporary folder for one test.
class NetFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        SetFolders(m_Folder.Str(), m_Folder.Str(), true);
    }
    void TearDown() override { SetFolders(m_strProgram, m_strData, m_bWritable); }

    testsupport::TempFolder m_Folder;

private:
    std::string m_strProgram, m_strData;
    bool m_bWritable = true;
};

// Polls the status the way a page does, once per "frame", until the request ends (5, 6 or 7) or
// the limit passes; returns the seconds it took. Every status seen is kept in order.
inline double WaitForEnd(const CHttpRequest& request, double limitSeconds, std::vector<int>* seen = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const int status = request.GetStatus();
        if (seen && (seen->empty() || seen->back() != status))
            seen->push_back(status);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status >= kHttpDone || elapsed > limitSeconds)
            return elapsed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace nettest
