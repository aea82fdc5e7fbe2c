// The command line: what it takes, and that what it refuses is named in the message.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

// Gives "ok" or the parser's message. The program name has to be inserted before the pointers are
// collected, because inserting moves the strings they point into. The options are copied out even
// when parsing fails.
std::string ErrorOf(std::vector<std::string> args, app::Options* parsed = nullptr) {
    args.insert(args.begin(), "drift");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    app::Options options;
    std::string error;
    bool ok = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    if (parsed) *parsed = options;
    return ok ? "ok" : error;
}

TEST(Options, RefusesWhatMakesNoSenseNamingTheArgument) {
    const std::string seedRange = "--seed takes a whole number from 0 to 18446744073709551615, not ";
    // The first seed does not fit 64 bits. The blank and the signs matter because strtoull by
    // itself skips leading blanks, takes a plus and wraps -1 round to the largest value. An option
    // with no word after it and one followed by an empty word have different messages.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--seed", "99999999999999999999"}, seedRange + "'99999999999999999999'"},
        {{"--seed", " -1"}, seedRange + "' -1'"},
        {{"--seed", "-1"}, seedRange + "'-1'"},
        {{"--seed", "+5"}, seedRange + "'+5'"},
        {{"--seed", "12x"}, seedRange + "'12x'"},
        {{"--seed", ""}, seedRange + "''"},
        {{"--store", ""}, "--store needs a value, not an empty text"},
        {{"--script", ""}, "--script needs a value, not an empty text"},
        {{"--scene", ""}, "--scene needs a value, not an empty text"},
        {{"--assets", ""}, "--assets needs a value, not an empty text"},
        {{"--store"}, "--store needs a value"},
        {{"--screen", "0", "10"}, "--screen takes a width and a height in pixels"},
        {{"--screen", "2147483647", "10"}, "--screen takes a width and a height in pixels"},
        {{"--store", "a", "--temp-store"}, "--store and --temp-store exclude each other"},
        {{"--colour"}, "unknown argument '--colour'"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.args), c.error) << c.args[0] << " " << c.args.back();
}

TEST(Options, TakesTheWholeRangeOfSeeds) {
    app::Options o;
    // The largest unsigned 64-bit value: a signed type could not hold it and a double would round
    // it up to 2^64.
    ASSERT_EQ(ErrorOf({"--seed", "18446744073709551615", "--store", "p.db", "--headless"}, &o), "ok");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.store, "p.db");
    // ErrorOf overwrites the whole of o, so the 0 checked next cannot be left over from the parse
    // above.
    ASSERT_EQ(ErrorOf({"--seed", "0"}, &o), "ok");
    EXPECT_EQ(o.seed, 0ull);
}

}  // namespace
