// SPDX-License-Identifier: MIT
// Our renderer side by side with a small reference renderer on ncursesw:
// both get the same recorded frames of the scripted session, for the same
// terminal type, and curses refreshes exactly when our renderer sends a
// frame. Figures are bytes written to the terminal, set-up excluded.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "bench_shortcuts.h"
#include "curses_reference.h"
#include "emulated_screen.h"
#include "frame_bytes.h"
#include "frame_recorder.h"
#include "session.h"
#include "terminal/renderer.h"

using namespace magcircuit;
using namespace magcircuit::bench;

namespace {

// One measured moment: the bytes of its frame ranges, averaged over them.
struct Scenario {
  std::string label;
  std::vector<FrameRange> ranges;
};

std::string countOf(std::size_t n, const char* noun) {
  return std::to_string(n) + ' ' + noun + (n == 1 ? "" : "s");
}

std::vector<Scenario> scenarios(const Session& session, const std::vector<RecordedFrame>& frames) {
  std::vector<FrameRange> digits;
  for (std::size_t k = 0; k < session.keys.size(); ++k) {
    if (isDigit(session.keys[k])) digits.push_back(framesOfKey(frames, k));
  }
  const FrameRange first = framesBeforeKeys(frames);
  const FrameRange help = framesOfKey(frames, session.inputHelpKey);
  return {
      {"first screen (" + countOf(first.size(), "frame") + ", start to the first wait)", {first}},
      {"one typed digit (the first, into the input table)",
       {framesOfKey(frames, session.firstDigitKey)}},
      {"a typed digit, average of the " + std::to_string(digits.size()) + " in the session",
       digits},
      {"help window opening (F1 over the input phase, " + countOf(help.size(), "frame") +
           " up to the wait)",
       {help}},
      {"whole session (" + countOf(frames.size(), "frame") + ", " +
           countOf(session.keys.size(), "key") + ", start to the exit screen)",
       {FrameRange{0, frames.size()}}},
  };
}

double average(const std::vector<std::size_t>& perFrame, const std::vector<FrameRange>& ranges) {
  std::size_t total = 0;
  for (FrameRange r : ranges) total += bytesIn(perFrame, r);
  return ranges.empty() ? 0.0 : double(total) / double(ranges.size());
}

// Bytes per frame of both renderers, and how many frames each drew wrong.
struct Run {
  std::vector<std::size_t> ours;
  std::vector<std::size_t> curses;
  int oursWrong = 0;
  int cursesWrong = 0;
  std::size_t cursesSetup = 0;
};

// curses refreshes only where our renderer sent a frame; both outputs go
// through an emulator that must then show the frame.
Run runBoth(ColorNaming naming, const std::vector<RecordedFrame>& frames,
            std::string_view versionAnswer) {
  Run run;
  Renderer renderer(ourModeFor(naming), OutputCharset(), TermSize{});
  // Erases and repeats where the terminal database says the terminal has
  // them, as the program itself decides: repeats after ASCII characters
  // only, unless the terminal has named itself as one that repeats any.
  takeProgramShortcuts(renderer, versionAnswer);
  CursesReference curses(kBenchTermType, naming);
  EmulatedScreen ourScreen(naming), cursesScreen(naming);
  run.cursesSetup = curses.setupBytes().size();
  cursesScreen.feed(curses.setupBytes());
  for (const RecordedFrame& frame : frames) {
    const std::string ours = renderer.render(frame.screen);
    const std::string theirs = ours.empty() ? std::string() : curses.draw(frame.screen);
    run.ours.push_back(ours.size());
    run.curses.push_back(theirs.size());
    ourScreen.feed(ours);
    cursesScreen.feed(theirs);
    run.oursWrong += ourScreen.cellsUnlike(frame.screen) > 0;
    run.cursesWrong += cursesScreen.cellsUnlike(frame.screen) > 0;
  }
  return run;
}

// The figures the goals speak of, in the order of the scenarios.
struct Figures {
  std::vector<double> ours;
  std::vector<double> curses;
  bool exact = false;
  double ratio(std::size_t scenario) const {
    return curses[scenario] > 0 ? ours[scenario] / curses[scenario] : 0.0;
  }
};
constexpr std::size_t kFirstScreen = 0;
constexpr std::size_t kHelpWindow = 3;
constexpr std::size_t kWholeSession = 4;

Figures compare(const char* title, ColorNaming naming, const Session& session,
                const std::vector<RecordedFrame>& frames, std::string_view versionAnswer = {}) {
  const Run run = runBoth(naming, frames, versionAnswer);
  Figures figures;
  std::printf("  %s:\n", title);
  for (const Scenario& s : scenarios(session, frames)) {
    const double ours = average(run.ours, s.ranges);
    const double curses = average(run.curses, s.ranges);
    std::printf("    %-76s ours %7.1f bytes, ncursesw %7.1f bytes, ours/ncursesw %.2f\n",
                (s.label + ':').c_str(), ours, curses, curses > 0 ? ours / curses : 0.0);
    figures.ours.push_back(ours);
    figures.curses.push_back(curses);
  }
  std::printf(
      "    frames not shown exactly in a terminal emulator: ours %d, ncursesw %d (of %zu); "
      "ncursesw set-up before the first frame %zu bytes, not counted\n",
      run.oursWrong, run.cursesWrong, frames.size(), run.cursesSetup);
  figures.exact = run.oursWrong == 0 && run.cursesWrong == 0;
  return figures;
}

void goal(const char* what, double figure, const char* unit, double most) {
  std::printf("    %-72s %7.2f%s, at most %.2f%s: %s\n", what, figure, unit, most, unit,
              figure <= most ? "met" : "NOT MET");
}

// The goals for the bytes: below the ncursesw reference, and for the help
// window near a dialog program's box of the same size (2357 bytes, measured
// beside it in xterm-256color) where the terminal repeats any character,
// and no more than before elsewhere (4658 bytes).
void printGoals(const Figures& unnamed, const Figures& repeater) {
  constexpr double kDialogBox = 2357;
  constexpr double kHelpBefore = 4658;
  std::printf("  goals:\n");
  goal("first screen, a terminal that has not named itself, ours/ncursesw",
       unnamed.ratio(kFirstScreen), "", 0.95);
  goal("first screen, a terminal that repeats any character, ours/ncursesw",
       repeater.ratio(kFirstScreen), "", 0.80);
  goal("help window, a terminal that repeats any character, ours/dialog's box",
       repeater.ours[kHelpWindow] / kDialogBox, "", 1.30);
  goal("help window elsewhere, bytes (thousands)", unnamed.ours[kHelpWindow] / 1000, "k",
       kHelpBefore / 1000);
  goal("whole session, a terminal that repeats any character, ours/ncursesw",
       repeater.ratio(kWholeSession), "", 0.80);
}

}  // namespace

int main() {
  const Session session = scriptedSession();
  const std::vector<RecordedFrame> frames = recordFrames(session.keys);
  std::printf(
      "Our renderer against a reference renderer on ncursesw, same frames (80 x 25, %s, UTF-8):\n",
      kBenchTermType);
  try {
    const Figures unnamed =
        compare("colours as 256-colour entries, as the program sends them to xterm-256color",
                ColorNaming::Cube256, session, frames);
    const Figures sixteen = compare("colours as the terminal's own 16 (our 16-colour mode)",
                                    ColorNaming::Palette16, session, frames);
    const Figures repeater =
        compare("256-colour entries, a terminal named as one that repeats any character (kitty)",
                ColorNaming::Cube256, session, frames, "kitty(0.26.5)");
    // Byte counts of screens that were not drawn right compare nothing.
    if (!unnamed.exact || !sixteen.exact || !repeater.exact) return 1;
    printGoals(unnamed, repeater);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_compare: %s\n", e.what());
    return 1;
  }
  return 0;
}
