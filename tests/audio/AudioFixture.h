// A sound device on SDL's dummy driver and fresh program and data folders for the audio tests.
#pragma once

#include "core/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() { SetFolders(m_Program.Str(), m_Data.Str(), false); }

    // Writes a file below the program folder ("sound\\Cat.wav" style paths).
    void Put(const std::string& path, const std::string& bytes)
    {
        std::string native = path;
        for (char& c : native)
            if (c == '\\')
                c = '/';
        testsupport::WriteFile(m_Program.Path() / native, bytes);
    }

    // Waits (in real time: the dummy driver plays at the real rate) until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition, double seconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    static void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    testsupport::ScopedEnv m_Driver{"SDL_AUDIODRIVER", "dummy"};
    testsupport::TempFolder m_Program;
    testsupport::TempFolder m_Data;
};
