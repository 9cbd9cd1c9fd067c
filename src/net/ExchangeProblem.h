// Why an exchange request failed, told in the game's own words: the server's reason word for a
// refusal, or what kept the answer away, mapped to a string of the string table.
#pragma once

#include "net/HttpRequest.h"

#include <string>

namespace exchange {

enum class ExchangeProblem {
    None,        // the request was answered and taken
    NoServer,    // nothing answers at the exchange's address (or no address is set)
    TimedOut,    // the exchange did not answer in time
    Broken,      // the connection broke
    TooLong,     // a text or the puzzle is larger than the exchange takes
    Unwinnable,  // the exchange's solver proved the puzzle cannot be won
    WonAtStart,  // the puzzle is won before the first crossing
    Damaged,     // the exchange cannot open the puzzle
    Limit,       // too many uploads or e-mails from here for now
    Busy,        // the exchange is busy
    NotFound,    // the puzzle is no longer there
    Refused,     // any other refusal
};

// The strings of the problems (in eng.lang and deu.lang).
constexpr int kStringProblemNoServer = 920;
constexpr int kStringProblemTimedOut = 921;
constexpr int kStringProblemBroken = 922;
constexpr int kStringProblemTooLong = 923;
constexpr int kStringProblemUnwinnable = 924;
constexpr int kStringProblemWonAtStart = 925;
constexpr int kStringProblemDamaged = 926;
constexpr int kStringProblemLimit = 927;
constexpr int kStringProblemBusy = 928;
constexpr int kStringProblemNotFound = 929;
constexpr int kStringProblemRefused = 930;

// The problem from what the request saw: the HTTP status (0 when no answer came), what kept the
// answer away, and the reason word of a refusal. A refusal without a known word is judged by its
// status alone.
ExchangeProblem ClassifyProblem(long httpStatus, TransportFailure failure, const std::string& reason);
// The problem of a request whose worker has ended.
ExchangeProblem RequestProblem(const CHttpRequest& request);
// The string-table number that tells the player (0 for None).
int ProblemString(ExchangeProblem problem);
// True when sending the same again later can succeed; false when the puzzle or the texts must
// change first.
bool RetryCanHelp(ExchangeProblem problem);

} // namespace exchange
