// CFileLock: an exclusive advisory lock on a file, held while the object lives, so that games
// sharing one data folder take turns at reading and rewriting a file they all keep.
#pragma once

#include <string>

class CFileLock {
public:
    // Locks path (made when missing), waiting at most waitMs for another holder; when the lock
    // file cannot be made or the wait runs out, the object holds nothing and Held() says so.
    explicit CFileLock(const std::string& path, int waitMs = 5000);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool Held() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};
