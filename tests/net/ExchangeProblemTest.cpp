// What the player is told when an exchange request fails, and which address typing is refused.
#include "net/ExchangeProblem.h"
#include "net/ExchangeRequests.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using exchange::ExchangeProblem;

namespace {

// The string numbers of one of the content's string tables.
std::set<int> StringNumbers(const char* file)
{
    // Builds the path by going up two levels from the test data folder into the content folder. A
    // missing file leaves the text empty, and the caller's ASSERT_FALSE then reports it.
    std::ifstream in(std::string(TIDEWICK_TEST_DATA) + "/../../content/strings/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::set<int> numbers;
    const std::string all = text.str();
    const std::regex entry("(^|\\n)([0-9]+) \"");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), entry); it != std::sregex_iterator(); ++it)
        numbers.insert(std::stoi((*it)[2]));
    return numbers;
}

} // namespace

TEST(ExchangeProblem, StatusFailureAndReasonWordGiveOneProblem)
{
    using T = TransportFailure;
    // Each row is an HTTP status, a transport failure and the server's reason word, with the
    // problem they must give and whether retrying can help. Any transport failure decides even
    // under status 200: TooLarge gives Broken. An unknown word under an unknown status such as 418
    // falls to Refused.
    const struct {
        long status;
        TransportFailure failure;
        std::string reason;
        ExchangeProblem problem;
        bool retry;
    } cases[] = {
        {200, T::None, "", ExchangeProblem::None, false},
        {0, T::NotOpen, "", ExchangeProblem::NoServer, true},
        {0, T::NoServer, "", ExchangeProblem::NoServer, true},
        {0, T::TimedOut, "", ExchangeProblem::TimedOut, true},
        {0, T::Broken, "", ExchangeProblem::Broken, true},
        {200, T::TooLarge, "", ExchangeProblem::Broken, true},
        {413, T::None, "too_long", ExchangeProblem::TooLong, false},
        {431, T::None, "", ExchangeProblem::TooLong, false},
        {422, T::None, "unwinnable", ExchangeProblem::Unwinnable, false},
        {422, T::None, "won_at_start", ExchangeProblem::WonAtStart, false},
        {422, T::None, "damaged", ExchangeProblem::Damaged, false},
        {422, T::None, "", ExchangeProblem::Damaged, false},
        {429, T::None, "limit", ExchangeProblem::Limit, true},
        {503, T::None, "busy", ExchangeProblem::Busy, true},
        {502, T::None, "", ExchangeProblem::Busy, true}, // a balancer with no server behind it
        {408, T::None, "timeout", ExchangeProblem::TimedOut, true},
        {404, T::None, "not_found", ExchangeProblem::NotFound, false},
        {400, T::None, "refused", ExchangeProblem::Refused, false},
        {500, T::None, "", ExchangeProblem::Refused, false},
        // The word decides over the status: a server busy checking an upload answers 503 "busy".
        {503, T::None, "unwinnable", ExchangeProblem::Unwinnable, false},
        {418, T::None, "no_such_word", ExchangeProblem::Refused, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.reason);
        const ExchangeProblem problem = exchange::ClassifyProblem(c.status, c.failure, c.reason);
        EXPECT_EQ(problem, c.problem);
        // RetryCanHelp is asked about the classified problem, so a wrong classification also shows
        // up here.
        EXPECT_EQ(exchange::RetryCanHelp(problem), c.retry);
    }
}

TEST(ExchangeProblem, EveryProblemHasItsOwnStringInBothLanguages)
{
    const std::set<int> english = StringNumbers("eng.txt");
    const std::set<int> german = StringNumbers("deu.txt");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(german.empty());
    std::set<int> seen;
    // Walks the values from NoServer to Refused by their integers. Each one must have a string
    // number not yet seen, and that number must appear exactly once in each table.
    for (int i = static_cast<int>(ExchangeProblem::NoServer); i <= static_cast<int>(ExchangeProblem::Refused); ++i) {
        const int number = exchange::ProblemString(static_cast<ExchangeProblem>(i));
        EXPECT_TRUE(seen.insert(number).second) << "problem " << i << " shares string " << number;
        EXPECT_EQ(english.count(number), 1u) << number;
        EXPECT_EQ(german.count(number), 1u) << number;
    }
    // None is the one problem without a message, given as string number 0.
    EXPECT_EQ(exchange::ProblemString(ExchangeProblem::None), 0);
}

TEST(ExchangeProblem, AddressBoxesTakeOneAddress)
{
    // Each row is the text already in the box, the key typed and whether it is kept. A second '@',
    // the separators ',' ';' and space, and '<' are refused, while '.' after the domain is kept.
    const struct {
        const char* text;
        int character;
        bool accepted;
    } typed[] = {
        {"", 'a', true}, {"ann", '@', true}, {"ann@", '@', false}, {"ann@x.org", ',', false},
        {"ann@x.org", ';', false}, {"ann@x.org", ' ', false}, {"ann", '<', false}, {"ann@x", '.', true},
    };
    for (const auto& t : typed)
        EXPECT_EQ(exchange::KeepsOneAddress(t.text, t.character), t.accepted) << t.text << " + " << char(t.character);
    // The whole copy field and the problem it gives. Empty or a single address gives 0, while two
    // addresses, two '@' or a space all give the same nonzero number.
    const struct {
        const char* cc;
        int problem;
    } copies[] = {
        {"", 0}, {"bob@example.org", 0}, {"bob@example.org, eve@example.org", 931}, {"a@b@c", 931}, {"x y", 931},
    };
    for (const auto& c : copies)
        EXPECT_EQ(exchange::CopyAddressProblem(c.cc), c.problem) << c.cc;
}
