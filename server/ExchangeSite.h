// The exchange's web site for browsers: the puzzle lists, each puzzle's page with a picture of
// its start and its download, and the high scores, all read from the exchange's database.
#pragma once

#include "HttpMessage.h"
#include "Storage.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace exchange_server {

class CExchangeSite {
public:
    // gameDir is the game folder whose backdrops tell a puzzle's dock layout.
    CExchangeSite(IStorage& storage, std::string gameDir, int scoreRows);
    // Answers a GET of one of the site's addresses; false for any other address.
    bool Serve(const HTTP_REQUEST& req, HTTP_REPLY& res);

private:
    void List(ListOrder order, const std::string& query, HTTP_REPLY& res);
    void Puzzle(int64_t id, const std::string& rest, HTTP_REPLY& res);
    void Scores(HTTP_REPLY& res);
    // The start picture's PNG; made once a puzzle (a stored puzzle never changes).
    std::string StartPicture(const PUZZLE_DETAIL& puzzle);
    int BackdropLayout(const std::string& backdrop) const;

    IStorage& m_Storage;
    std::string m_strGameDir;
    int m_nScoreRows;
    std::mutex m_CacheMutex;
    std::map<int64_t, std::string> m_Pictures; // by puzzle id
};

} // namespace exchange_server
