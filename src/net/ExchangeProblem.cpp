// Failures of exchange requests mapped to the game's own sentences.
#include "net/ExchangeProblem.h"

namespace exchange {

namespace {

// Pairs a reason word that the exchange sends with a refusal with the problem it names;
// ClassifyProblem compares words exactly, so case and spacing must match.
struct REASON_WORD {
    const char* strWord;
    ExchangeProblem problem;
};

// The exchange's reason words.
constexpr REASON_WORD kReasons[] = {
    {"too_long", ExchangeProblem::TooLong},     {"unwinnable", ExchangeProblem::Unwinnable},
    {"won_at_start", ExchangeProblem::WonAtStart}, {"damaged", ExchangeProblem::Damaged},
    {"limit", ExchangeProblem::Limit},          {"busy", ExchangeProblem::Busy},
    {"timeout", ExchangeProblem::TimedOut},     {"not_found", ExchangeProblem::NotFound},
    {"refused", ExchangeProblem::Refused},
};

// Judges a refusal that carried no known reason word by its HTTP status alone; any status not
// listed, such as 400 or 500, counts as Refused, for which RetryCanHelp is false.
ExchangeProblem ProblemOfStatus(long status)
{
    switch (status) {
    case 408: return ExchangeProblem::TimedOut;
    case 413:
    case 431: return ExchangeProblem::TooLong;
    case 429: return ExchangeProblem::Limit;
    case 404: return ExchangeProblem::NotFound;
    case 422: return ExchangeProblem::Damaged;
    case 502:
    case 503:
    case 504: return ExchangeProblem::Busy;
    default: return ExchangeProblem::Refused;
    }
}

} // namespace

ExchangeProblem ClassifyProblem(long httpStatus, TransportFailure failure, const std::string& reason)
{
    // Only a 2xx status with no transport failure counts as taken; a 200 that came with a failure
    // falls through to the checks below.
    if (httpStatus >= 200 && httpStatus < 300 && failure == TransportFailure::None)
        return ExchangeProblem::None;
    // Status 0 means no answer came, so only the transport failure can decide; TooLarge is taken
    // here whatever the status, so an oversized reply always becomes Broken.
    if (httpStatus == 0 || failure == TransportFailure::TooLarge) {
        switch (failure) {
        case TransportFailure::NotOpen:
        case TransportFailure::NoServer: return ExchangeProblem::NoServer;
        case TransportFailure::TimedOut: return ExchangeProblem::TimedOut;
        case TransportFailure::TooLarge:
        case TransportFailure::Broken:
        case TransportFailure::None: return ExchangeProblem::Broken;
        }
        // Reached only for a value outside the enumerators, which also counts as Broken.
        return ExchangeProblem::Broken;
    }
    // A known reason word outranks the status: a 404 with the word "limit" gives Limit, not
    // NotFound.
    for (const REASON_WORD& known : kReasons)
        if (reason == known.strWord)
            return known.problem;
    return ProblemOfStatus(httpStatus);
}

ExchangeProblem RequestProblem(const CHttpRequest& request)
{
    return ClassifyProblem(request.HttpStatus(), request.Failure(), request.RefusalReason());
}

int ProblemString(ExchangeProblem problem)
{
    switch (problem) {
    case ExchangeProblem::None: return 0;
    case ExchangeProblem::NoServer: return kStringProblemNoServer;
    case ExchangeProblem::TimedOut: return kStringProblemTimedOut;
    case ExchangeProblem::Broken: return kStringProblemBroken;
    case ExchangeProblem::TooLong: return kStringProblemTooLong;
    case ExchangeProblem::Unwinnable: return kStringProblemUnwinnable;
    case ExchangeProblem::WonAtStart: return kStringProblemWonAtStart;
    case ExchangeProblem::Damaged: return kStringProblemDamaged;
    case ExchangeProblem::Limit: return kStringProblemLimit;
    case ExchangeProblem::Busy: return kStringProblemBusy;
    case ExchangeProblem::NotFound: return kStringProblemNotFound;
    case ExchangeProblem::Refused: return kStringProblemRefused;
    }
    // Reached only for a value outside the enumerators, which gets the generic refusal string.
    return kStringProblemRefused;
}

bool RetryCanHelp(ExchangeProblem problem)
{
    // True only for problems of the moment (no server, a timeout, a broken link, a busy exchange
    // or the upload limit); None and every problem with the puzzle itself give false.
    switch (problem) {
    case ExchangeProblem::NoServer:
    case ExchangeProblem::TimedOut:
    case ExchangeProblem::Broken:
    case ExchangeProblem::Busy:
    case ExchangeProblem::Limit: return true;
    default: return false;
    }
}

} // namespace exchange
