/*
 * Turns the records of a simulation run into three outputs: a text table, a JSON document and an
 * SVG bar chart of win rates. All three first pass the records through one grouping step, which
 * sums battles by policy and then by level, so their numbers agree with each other. Medians and
 * 90th percentiles are worked out from stored lists of values at the moment of writing. A second,
 * separate path turns a single game record into JSON and back. Nothing is kept between calls, so
 * each function depends only on its arguments.
 */
#include "app/simulate_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "content/game_snapshot.h"

namespace boltsquad {
namespace {

// Two decimals, so 3.14159 becomes "3.14". snprintf cuts a text that would overrun the buffer
// rather than writing past it.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The value below which `q` of the values lie (nearest rank); 0 for none.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    // The rank counts from 1 and the index from 0. Without the lower clamp a q of 0 would give
    // rank 0, and subtracting 1 from that unsigned value would wrap to a huge index.
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// One policy's results at one level, over all its games. The lists hold one entry per battle, not
// per game, so a game that needed many tries weighs more in the medians than one that won at once.
struct LevelFigures {
    int Battles = 0, Wins = 0, Stalls = 0;
    int EnemiesCame = 0, EnemiesUnmet = 0;
    double LongestUnmet = 0;
    int GamesReaching = 0, FirstTryWins = 0, GamesWinning = 0, MostTriesToWin = 0;
    std::vector<double> Seconds, SquadSize, LevelsSum, MoneyBefore, MoneyAfter;
    // The check covers figures without a battle, which would otherwise divide by zero.
    double WinRate() const { return Battles ? static_cast<double>(Wins) / Battles : 0; }
};

// One policy's totals. FinishedMinutes has entries only for finished games, while GameSeconds sums
// every game, failed and unfinished ones too. Levels is an ordered map, so the table and the JSON
// list the levels in ascending order without sorting.
struct PolicyFigures {
    std::string Policy;
    int Games = 0, Finished = 0, Failed = 0;
    std::vector<double> FinishedMinutes;
    double GameSeconds = 0;
    std::map<int, LevelFigures> Levels;
};

// Groups the records by policy, in the order in which each policy first appears, and by level
// within it. A linear search is enough for the handful of policies a run has.
std::vector<PolicyFigures> Figures(const std::vector<GameRecord>& games) {
    std::vector<PolicyFigures> out;
    for (const GameRecord& g : games) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const PolicyFigures& p) { return p.Policy == g.Policy; });
        if (it == out.end()) {
            out.push_back({});
            out.back().Policy = g.Policy;
            // push_back may move the vector's storage and so invalidate the old iterator; it is
            // taken again from the new end. The reference below stays valid because nothing is
            // added to the vector until the next game.
            it = out.end() - 1;
        }
        PolicyFigures& p = *it;
        ++p.Games;
        p.GameSeconds += g.GameSeconds;
        if (!g.Error.empty()) ++p.Failed;
        if (g.Finished) {
            ++p.Finished;
            p.FinishedMinutes.push_back(g.GameSeconds / 60);
        }
        // The levels this game has already been counted for. A game that fights level 1 three
        // times adds 3 to Battles but only 1 to GamesReaching.
        std::set<int> reached;
        for (const BattleRecord& b : g.Battles) {
            LevelFigures& l = p.Levels[b.Level];
            ++l.Battles;
            // A bool adds 0 or 1. A stalled battle is still in Battles, so it lowers the win rate
            // as a loss does.
            l.Wins += b.Won;
            l.Stalls += b.Stalled;
            l.Seconds.push_back(b.Seconds);
            l.SquadSize.push_back(b.SquadSize);
            l.LevelsSum.push_back(b.LevelsSum);
            l.MoneyBefore.push_back(b.MoneyBefore);
            l.MoneyAfter.push_back(b.MoneyAfter);
            l.EnemiesCame += b.EnemiesCame;
            l.EnemiesUnmet += b.EnemiesUnmet;
            l.LongestUnmet = std::max(l.LongestUnmet, b.LongestUnmet);
            if (reached.insert(b.Level).second) ++l.GamesReaching;
            if (b.Won) {
                // Counted per won battle, so it equals the number of games only as long as a game
                // wins a level at most once.
                ++l.GamesWinning;
                if (b.Try == 1) ++l.FirstTryWins;
                l.MostTriesToWin = std::max(l.MostTriesToWin, b.Try);
            }
        }
    }
    return out;
}

// Takes a share from 0 to 1 and rounds to a whole percent: 2 wins of 3 give "67%".
std::string Percent(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", v * 100);
    return text;
}

}  // namespace

// Keys written here must match those read in FromJson, or a record does not survive the round
// trip.
nlohmann::json ToJson(const GameRecord& g) {
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& b : g.Battles)
        battles.push_back({{"level", b.Level},
                           {"try", b.Try},
                           {"won", b.Won},
                           {"stalled", b.Stalled},
                           {"seconds", b.Seconds},
                           {"squadSize", b.SquadSize},
                           {"levelsSum", b.LevelsSum},
                           {"moneyBefore", b.MoneyBefore},
                           {"moneyAfter", b.MoneyAfter},
                           {"enemiesCame", b.EnemiesCame},
                           {"enemiesUnmet", b.EnemiesUnmet},
                           {"longestUnmet", b.LongestUnmet}});
    nlohmann::json j{{"policy", g.Policy},
                     {"seed", g.Seed},
                     {"finished", g.Finished},
                     {"gameSeconds", g.GameSeconds},
                     {"battles", std::move(battles)}};
    // The key is left out when there is no error, and FromJson then leaves Error empty.
    if (!g.Error.empty()) j["error"] = g.Error;
    return j;
}

// The reverse of ToJson. A missing required key or a value of the wrong type throws, so the caller
// must be ready for an exception.
GameRecord FromJson(const nlohmann::json& j) {
    GameRecord g;
    g.Policy = j.at("policy").get<std::string>();
    g.Seed = j.at("seed").get<std::uint64_t>();
    g.Finished = j.at("finished").get<bool>();
    g.GameSeconds = j.at("gameSeconds").get<double>();
    // The braces fill BattleRecord by position, so the order here must follow the order of its
    // fields; swapping two ints there would still compile and mix up the figures. The last three
    // keys may be absent and then count as 0. The default's type sets the type read: 0.0 keeps the
    // fraction of longestUnmet, where a plain 0 would cut it to an int.
    for (const auto& b : j.at("battles"))
        g.Battles.push_back(
            {b.at("level").get<int>(), b.at("try").get<int>(), b.at("won").get<bool>(),
             b.at("stalled").get<bool>(), b.at("seconds").get<double>(), b.at("squadSize").get<int>(),
             b.at("levelsSum").get<int>(), b.at("moneyBefore").get<int>(), b.at("moneyAfter").get<int>(),
             b.value("enemiesCame", 0), b.value("enemiesUnmet", 0), b.value("longestUnmet", 0.0)});
    if (j.contains("error")) g.Error = j.at("error").get<std::string>();
    return g;
}

std::string SimulationTable(const std::vector<GameRecord>& games, double wallSeconds, int jobs) {
    std::ostringstream s;
    double gameSeconds = 0;
    for (const PolicyFigures& p : Figures(games)) {
        gameSeconds += p.GameSeconds;
        s << "policy " << p.Policy << ": " << p.Games << " games\n";
        // The column widths here and in the format string below go together; change both at once.
        s << "  level  battles  win rate  stalled  1st try  most tries  median s  p90 s  squad  levels  "
             "money before  money after\n";
        for (const auto& [level, l] : p.Levels) {
            char line[256];
            // The temporary strings from Percent live until the call ends, so their c_str()
            // pointers are still good while the line is formatted.
            std::snprintf(
                line, sizeof line,
                "  %5d  %7d  %8s  %7d  %7s  %10d  %8.1f  %5.1f  %5.1f  %6.1f  %12.0f  %11.0f\n", level,
                l.Battles, Percent(l.WinRate()).c_str(), l.Stalls,
                Percent(l.GamesReaching ? static_cast<double>(l.FirstTryWins) / l.GamesReaching : 0).c_str(),
                l.MostTriesToWin, Quantile(l.Seconds, 0.5), Quantile(l.Seconds, 0.9),
                Quantile(l.SquadSize, 0.5), Quantile(l.LevelsSum, 0.5), Quantile(l.MoneyBefore, 0.5),
                Quantile(l.MoneyAfter, 0.5));
            s << line;
        }
        // Summed over the policy's levels before dividing, so each enemy weighs the same: 40 came
        // and 3 unmet give 100 * 37 / 40 = 92.50%. With no enemies the line is skipped, which also
        // avoids dividing by zero.
        int came = 0, unmet = 0;
        double longest = 0;
        for (const auto& [level, l] : p.Levels) {
            came += l.EnemiesCame;
            unmet += l.EnemiesUnmet;
            longest = std::max(longest, l.LongestUnmet);
        }
        if (came > 0)
            s << "  enemies met within " << static_cast<int>(MeetSeconds)
              << " s of their arrival: " << Num(100.0 * (came - unmet) / came) << "% of " << came
              << " (the longest wait " << Num(longest) << " s)\n";
        s << "  finished " << p.Finished << "/" << p.Games << " games";
        if (!p.FinishedMinutes.empty())
            s << ", median " << Num(Quantile(p.FinishedMinutes, 0.5)) << " game minutes";
        if (p.Failed) s << ", " << p.Failed << " failed";
        s << "\n";
    }
    // The 60 and 900 seconds are written out by hand and repeat StallWatch's StallWindow and
    // HardCap; a change there needs one here.
    s << "columns: 1st try = games that won the level in their first battle of it, of those that reached it; "
         "most tries = the most battles a game needed to win it; stalled = battles in which no side hit the "
         "other for 60 game seconds, or still on after 900 (counted as lost; the game is left and started "
         "again); squad, levels (a new fighter counts 1) and money are medians\n";
    // 6000 game seconds in 50 s of wall time give 120x, and on 8 jobs 15x a job. The job count
    // must be the real number, at least 1: the 0 that means every core in the options would divide
    // by zero below.
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    s << "speed: " << Num(gameSeconds / 60) << " game minutes in " << Num(wallSeconds) << " s on " << jobs
      << " job(s): " << static_cast<long long>(speed) << "x real time ("
      << static_cast<long long>(speed / jobs) << "x a job)\n";
    return s.str();
}

// Uses ordered_json so that keys come out in the order they are added. A policy with no finished
// game gets a medianFinishedMinutes of 0, so read it together with "finished".
std::string SimulationJson(const std::vector<GameRecord>& games, double wallSeconds, int jobs) {
    nlohmann::ordered_json out;
    double gameSeconds = 0;
    nlohmann::ordered_json policies = nlohmann::ordered_json::array();
    for (const PolicyFigures& p : Figures(games)) {
        gameSeconds += p.GameSeconds;
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const auto& [level, l] : p.Levels)
            levels.push_back({{"level", level},
                              {"battles", l.Battles},
                              {"winRate", l.WinRate()},
                              {"stalled", l.Stalls},
                              {"firstTryWinRate",
                               l.GamesReaching ? static_cast<double>(l.FirstTryWins) / l.GamesReaching : 0},
                              {"gamesReaching", l.GamesReaching},
                              {"gamesWinning", l.GamesWinning},
                              {"mostTriesToWin", l.MostTriesToWin},
                              {"medianSeconds", Quantile(l.Seconds, 0.5)},
                              {"p90Seconds", Quantile(l.Seconds, 0.9)},
                              {"medianSquadSize", Quantile(l.SquadSize, 0.5)},
                              {"medianLevelsSum", Quantile(l.LevelsSum, 0.5)},
                              {"medianMoneyBefore", Quantile(l.MoneyBefore, 0.5)},
                              {"medianMoneyAfter", Quantile(l.MoneyAfter, 0.5)},
                              {"enemiesCame", l.EnemiesCame},
                              {"enemiesUnmet", l.EnemiesUnmet},
                              {"longestUnmet", l.LongestUnmet}});
        policies.push_back({{"policy", p.Policy},
                            {"games", p.Games},
                            {"finished", p.Finished},
                            {"failed", p.Failed},
                            {"medianFinishedMinutes", Quantile(p.FinishedMinutes, 0.5)},
                            {"levels", std::move(levels)}});
    }
    out["policies"] = std::move(policies);
    out["wallSeconds"] = wallSeconds;
    out["gameSeconds"] = gameSeconds;
    out["jobs"] = jobs;
    out["speed"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // ToJson returns the plain json type, which sorts its keys, so each game is carried over to
    // the ordered type by way of text and its keys stay alphabetical.
    for (const GameRecord& g : games) list.push_back(nlohmann::ordered_json::parse(ToJson(g).dump()));
    out["games"] = std::move(list);
    return out.dump(2) + "\n";
}

std::string SimulationPlot(const std::vector<GameRecord>& games) {
    const std::vector<PolicyFigures> figures = Figures(games);
    // One colour per policy by position, wrapping after five; a sixth policy would share the first
    // one's colour.
    const char* colours[] = {"#2f7bd9", "#e0862b", "#4caf50", "#b04fc9", "#d94a4a"};
    const int width = 680, height = 400, left = 70, right = 190, top = 50, bottom = 60;
    const int plotW = width - left - right, plotH = height - top - bottom;
    const int levels = MaxGameLevel;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    // SVG paints in document order, so the background must come first and the axis line, written
    // after the bars, lies over their feet.
    s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s << "<text x=\"" << width / 2
      << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">Win rate per level "
      << "(battles won of battles played)</text>\n";
    for (int pct = 0; pct <= 100; pct += 25) {
        // SVG's y grows downwards, so a higher percentage is subtracted from the bottom edge at
        // 340: 25% gives 340 - 72 = 268. Multiplying before dividing keeps the integer division
        // from dropping to 0.
        const int y = top + plotH - plotH * pct / 100;
        s << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << left + plotW << "\" y2=\"" << y
          << "\" stroke=\"#ddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">"
          << pct << "%</text>\n";
    }
    const int groupW = plotW / levels;
    // Each group keeps 10 pixels free on both sides. If there were three levels, a group would be
    // 140 wide and two policies would get bars of 60. The inner max avoids dividing by zero when
    // there are no records, and the outer one keeps bars visible when policies are many.
    const int barW = std::max(4, (groupW - 20) / std::max<int>(1, static_cast<int>(figures.size())));
    for (int level = 1; level <= levels; ++level) {
        const int x0 = left + (level - 1) * groupW + 10;
        s << "<text x=\"" << x0 + (groupW - 20) / 2 << "\" y=\"" << top + plotH + 20
          << "\" text-anchor=\"middle\">level " << level << "</text>\n";
        for (std::size_t p = 0; p < figures.size(); ++p) {
            auto it = figures[p].Levels.find(level);
            const int x = x0 + static_cast<int>(p) * barW;
            // A policy that never fought this level gets "none" in its slot, which tells it apart
            // from one that fought and lost every battle and shows "0%".
            if (it == figures[p].Levels.end()) {
                s << "<text x=\"" << x + barW / 2 << "\" y=\"" << top + plotH - 4
                  << "\" text-anchor=\"middle\" font-size=\"10\">none</text>\n";
                continue;
            }
            const double rate = it->second.WinRate();
            // A rate of 0.5 gives a height of 145, and the bar's top is then at 340 - 145 = 195,
            // since a rect is placed by its upper edge.
            const int h = static_cast<int>(std::lround(rate * plotH));
            s << "<rect x=\"" << x << "\" y=\"" << top + plotH - h << "\" width=\"" << barW - 2
              << "\" height=\"" << h << "\" fill=\"" << colours[p % 5] << "\"/>\n<text x=\"" << x + barW / 2
              << "\" y=\"" << top + plotH - h - 4 << "\" text-anchor=\"middle\" font-size=\"11\">"
              << Percent(rate) << "</text>\n";
        }
    }
    s << "<line x1=\"" << left << "\" y1=\"" << top + plotH << "\" x2=\"" << left + plotW << "\" y2=\""
      << top + plotH << "\" stroke=\"black\"/>\n";
    // The legend sits in the wide right margin, 22 pixels a row, and uses the same index for its
    // colour as the bars do.
    for (std::size_t p = 0; p < figures.size(); ++p) {
        const int y = top + 10 + static_cast<int>(p) * 22;
        s << "<rect x=\"" << left + plotW + 20 << "\" y=\"" << y - 10
          << "\" width=\"14\" height=\"14\" fill=\"" << colours[p % 5] << "\"/>\n<text x=\""
          << left + plotW + 40 << "\" y=\"" << y + 2 << "\">" << figures[p].Policy << " (" << figures[p].Games
          << " games)</text>\n";
    }
    s << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 15
      << "\" text-anchor=\"middle\" font-size=\"12\">each policy's bar: its battles at that level</text>\n";
    s << "</svg>\n";
    return s.str();
}

}  // namespace boltsquad
