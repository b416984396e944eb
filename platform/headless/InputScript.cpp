/*
 * Turns script text into a list of commands, or into one error naming the file and line. Load
 * reads the file and hands its text to Parse, which goes line by line: cut the comment, split off
 * the verb, fill a ScriptCommand, then store it or stop. Trim and Split return views into the text
 * they are given, so that text must outlive them; what a command keeps is copied into its own
 * strings. Parse also follows whether the pointer is down, so a press or release out of order is
 * refused before the run.
 */
#include "platform/headless/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// A jigsaw piece for `place`: "shelf:N" (the piece in shelf slot N) or "piece:N" (the piece of id N).
bool JigsawSlot(std::string_view t) {
    for (std::string_view prefix : {std::string_view("shelf:"), std::string_view("piece:")}) {
        if (!t.starts_with(prefix) || t.size() == prefix.size()) continue;
        const std::string_view n = t.substr(prefix.size());
        // At least one character follows the prefix here, and it must be digits to the end:
        // "shelf:12" passes, "piece:1a" does not. Whether such a piece exists is not known while
        // parsing.
        return n.find_first_not_of("0123456789") == std::string_view::npos;
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    // The carriage return counts as blank, so files with Windows line ends parse the same.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Runs of blanks count as one separator and give no empty tokens: "10   20" yields two.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool Number(std::string_view tok, float& out) {
    // strtod needs a terminated string, which a view does not promise, so the token is copied.
    std::string s(tok);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The whole token must be used up, which refuses "12px"; "1e999" fails on range, and "nan" and
    // "inf", which strtod accepts, fail on isfinite.
    if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// A row or column index: a whole number from 0 (the board's size is checked when it runs).
bool Index(std::string_view tok, int& out) {
    // Four digits at most keep the value at 9999 or below, so the sum cannot overflow an int.
    if (tok.empty() || tok.size() > 4) return false;
    int v = 0;
    for (char ch : tok) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    out = v;
    return true;
}

// What follows a pointer command: "X Y" or "@Name" (the name may hold spaces).
// Returns an empty string on success, else the complaint.
std::string ParsePoint(std::string_view verb, std::string_view rest, bool optional, ScriptCommand& cmd) {
    rest = Trim(rest);
    if (rest.empty()) {
        if (optional) return {};
        return std::string(verb) + " needs X Y or @Name";
    }
    if (rest[0] == '@') {
        // The name is the rest of the line, not one token, so "@ Play Button" gives "Play Button".
        cmd.target = std::string(Trim(rest.substr(1)));
        if (cmd.target.empty()) return std::string(verb) + " @ needs an object name";
        return {};
    }
    auto toks = Split(rest);
    if (toks.size() != 2) return std::string(verb) + " needs X Y or @Name, got '" + std::string(rest) + "'";
    float x, y;
    if (!Number(toks[0], x)) return "'" + std::string(toks[0]) + "' is not a number";
    if (!Number(toks[1], y)) return "'" + std::string(toks[1]) + "' is not a number";
    cmd.hasPoint = true;
    cmd.point = {x, y};
    return {};
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string file, InputScript& out, std::string& error) {
    out = InputScript{};
    out.file = file;
    // Carried from line to line: press sets it, release clears it, and the other commands only
    // read it or ignore it.
    bool down = false;
    int lineNo = 0;
    size_t pos = 0;
    // With <=, a text ending in a newline gets one more, empty line, which is skipped; pos then
    // stands past the end and the loop stops.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        std::string_view line = raw;
        // A # opens a comment only at the start of the line or after a blank, so "press @Slot#2"
        // keeps its full name.
        if (size_t hash = line.find('#'); hash != std::string_view::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t'))
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        size_t sp = line.find_first_of(" \t");
        std::string_view verb = line.substr(0, sp);
        // A verb standing alone leaves sp at npos, and substr(npos) would throw, hence the
        // separate case.
        std::string_view rest = sp == std::string_view::npos ? std::string_view{} : Trim(line.substr(sp));
        ScriptCommand cmd;
        cmd.line = lineNo;
        // Each branch leaves its complaint here, and the check after the chain turns it into the
        // error, so a new command needs no error exit of its own.
        std::string problem;
        auto noArgs = [&](ScriptCommand::Kind k) {
            cmd.kind = k;
            if (!rest.empty()) problem = std::string(verb) + " takes no argument, got '" + std::string(rest) + "'";
        };

        if (verb == "press") {
            cmd.kind = ScriptCommand::Press;
            problem = ParsePoint(verb, rest, false, cmd);
            // The pointer check runs only if the point was good, so the first complaint is the one
            // reported.
            if (problem.empty() && down) problem = "press while the pointer is already down (release it first)";
            down = true;
        } else if (verb == "move") {
            cmd.kind = ScriptCommand::Move;
            problem = ParsePoint(verb, rest, false, cmd);
        } else if (verb == "release") {
            cmd.kind = ScriptCommand::Release;
            problem = ParsePoint(verb, rest, true, cmd);
            if (problem.empty() && !down) problem = "release without a press before it";
            down = false;
        } else if (verb == "wait") {
            // Zero is allowed and so is exactly 3600; the limit is cast to int so that the message
            // says 3600 without decimals.
            cmd.kind = ScriptCommand::Wait;
            auto toks = Split(rest);
            if (toks.size() != 1) problem = "wait needs SECONDS";
            else if (!Number(toks[0], cmd.seconds)) problem = "'" + std::string(toks[0]) + "' is not a number";
            else if (cmd.seconds < 0) problem = "wait needs a duration of zero or more seconds";
            else if (cmd.seconds > kMaxWaitSeconds)
                problem = "wait " + std::string(toks[0]) + " is longer than the longest wait, " +
                          std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds";
        } else if (verb == "key") {
            cmd.kind = ScriptCommand::KeyBack;
            if (rest != "back") problem = rest.empty() ? "key needs a key name (back)" : "unknown key '" + std::string(rest) + "' (known: back)";
        } else if (verb == "background") {
            noArgs(ScriptCommand::Background);
        } else if (verb == "foreground") {
            noArgs(ScriptCommand::Foreground);
        } else if (verb == "quit") {
            noArgs(ScriptCommand::Quit);
        } else if (verb == "place") {
            cmd.kind = ScriptCommand::Place;
            auto toks = Split(rest);
            // "place best" carries no cell: slot becomes "best" and row and column stay 0.
            if (toks.size() == 1 && toks[0] == "best") {
                if (down) problem = "place while the pointer is already down (release it first)";
            } else if (toks.size() != 3) {
                problem = rest.empty() ? "place needs SLOT ROW COL" : "place needs SLOT ROW COL, got '" + std::string(rest) + "'";
            } else if (toks[0] != "0" && toks[0] != "1" && toks[0] != "2" && toks[0] != "hold" &&
                       !JigsawSlot(toks[0])) {
                problem = "unknown tray slot '" + std::string(toks[0]) + "' (known: 0, 1, 2, hold, shelf:N, piece:N)";
            } else if (!Index(toks[1], cmd.row)) {
                problem = "'" + std::string(toks[1]) + "' is not a row (a whole number from 0)";
            } else if (!Index(toks[2], cmd.column)) {
                problem = "'" + std::string(toks[2]) + "' is not a column (a whole number from 0)";
            } else if (down) {
                problem = "place while the pointer is already down (release it first)";
            }
            // An empty token list has already set a problem, but this line still runs, so toks[0]
            // needs the guard.
            cmd.slot = toks.empty() ? std::string() : std::string(toks[0]);
        } else if (verb == "lines") {
            // Unlike place, this is accepted while the pointer is down, and it takes only the four
            // tray slots, not shelf:N or piece:N.
            cmd.kind = ScriptCommand::Lines;
            auto toks = Split(rest);
            if (toks.size() != 3) {
                problem = "lines needs SLOT ROW COL";
            } else if (toks[0] != "0" && toks[0] != "1" && toks[0] != "2" && toks[0] != "hold") {
                problem = "unknown tray slot '" + std::string(toks[0]) + "' (known: 0, 1, 2, hold)";
            } else if (!Index(toks[1], cmd.row)) {
                problem = "'" + std::string(toks[1]) + "' is not a row (a whole number from 0)";
            } else if (!Index(toks[2], cmd.column)) {
                problem = "'" + std::string(toks[2]) + "' is not a column (a whole number from 0)";
            }
            cmd.slot = toks.empty() ? std::string() : std::string(toks[0]);
        } else if (verb == "screenshot" || verb == "dump" || verb == "state") {
            cmd.kind = verb == "dump" ? ScriptCommand::Dump : verb == "state" ? ScriptCommand::State : ScriptCommand::Screenshot;
            // The path is the whole rest of the line, so it may contain spaces.
            cmd.path = std::string(rest);
            if (cmd.path.empty()) problem = std::string(verb) + " needs a file PATH";
        } else {
            problem = "unknown command '" + std::string(verb) + "'";
        }
        if (!problem.empty()) {
            error = "script " + file + ":" + std::to_string(lineNo) + ": " + problem;
            // Commands parsed before the bad line are dropped, so a caller cannot run half a
            // script; out.file stays set.
            out.commands.clear();
            return false;
        }
        out.commands.push_back(std::move(cmd));
    }
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::error_code ec;
    // A folder opens as a stream that reads nothing: it would run as an empty script.
    if (std::filesystem::is_directory(path, ec)) {
        error = "script " + path + ": is a folder, not a script file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "script " + path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "script " + path + ": cannot be read";
        return false;
    }
    return Parse(ss.str(), path, out, error);
}

}  // namespace engine
