// SPDX-License-Identifier: MIT
#include "core/traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/unwind.h"
#include "entry/entry_field.h"
#include "support/key_names.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::fkey;
using test::keyName;
using test::shiftF;

// The name of the function key a trap catches.
std::string trapName(TrapKey key) {
  constexpr int kFunctionNumber[] = {1, 5, 10};  // in the order of TrapKey
  return keyName(fkey(kFunctionNumber[static_cast<int>(key)]));
}

// Fake handlers that write what ran into a log. Screen handlers behave like
// the real ones: help and about switch their own key off while they wait for
// the key that closes them, the menu leaves F10 suspended; a "[" opens a
// handler, the key that closed it follows, "]" is its return. Instant
// handlers only note that they ran.
enum class Handlers { Screens, Instant };

// A program with its scripted keyboard and the log of what the handlers did.
struct Rig {
  void arm(Handlers kind) {
    for (TrapKey key : {TrapKey::F1, TrapKey::F5, TrapKey::F10}) {
      if (kind == Handlers::Instant) {
        TRAPSET(p.traps, key, [this, key] { note(trapName(key) + "!"); });
      } else {
        TRAPSET(p.traps, key, [this, key] { screenHandler(key); });
      }
      TRAPON(p.traps, key);
    }
  }

  void note(const std::string& what) {
    if (!log.empty()) log += ' ';
    log += what;
  }

  // A wait loop like those of the program's screens: a poll point per pass.
  std::string readKey() {
    for (;;) {
      pollPoint(p);
      std::string key = p.con.CONKEY();
      if (!key.empty()) return key;
      p.con.waitForInput();
    }
  }

  void screenHandler(TrapKey key) {
    note("[" + trapName(key));
    const bool ownKeyOff = key != TrapKey::F10;
    if (ownKeyOff) TRAPOFF(p.traps, key);
    note(keyName(readKey()));
    if (ownKeyOff) TRAPON(p.traps, key);
    note("]");
  }

  // The interrupted work: reads and notes keys up to Enter.
  void readUntilEnter() {
    for (;;) {
      const std::string key = readKey();
      note(keyName(key));
      if (key == "\r") return;
    }
  }

  KeyTrap& trap(TrapKey key) { return p.traps.traps[static_cast<std::size_t>(key)]; }

  test::ScriptedTerminal term;
  Program p{term};
  std::string log;
};

class TrapsTest : public ::testing::Test, protected Rig {};

struct ScriptCase {
  const char* what;
  Handlers handlers;
  std::vector<std::vector<Key>> chunks;  // each chunk arrives at one wait
  const char* expected;
  bool reachesEnter;  // false: the script runs out while something waits
};

template <std::size_t N>
void runScripts(const ScriptCase (&cases)[N]) {
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.arm(c.handlers);
    for (const auto& chunk : c.chunks) rig.term.type(chunk);
    if (c.reachesEnter) {
      rig.readUntilEnter();
      EXPECT_TRUE(rig.term.scriptDone());
    } else {
      EXPECT_THROW(rig.readUntilEnter(), test::ScriptExhausted);
    }
    EXPECT_EQ(rig.log, c.expected);
  }
}

TEST_F(TrapsTest, ScriptedPresses) {
  const Key enter = test::enter();
  const Key esc = test::esc();
  const auto k = [](char c) { return Key::ordinary(static_cast<unsigned char>(c)); };
  const Handlers screens = Handlers::Screens;
  const ScriptCase cases[] = {
      {"F1 runs its handler, which takes the closing key",
       screens,
       {{k('1')}, {fkey(1)}, {k('a')}, {k('2')}, {enter}},
       "1 [F1 a ] 2 Enter",
       true},
      {"Shift+F1 is F1", screens, {{shiftF(1)}, {k('a')}, {enter}}, "[F1 a ] Enter", true},
      {"Ctrl+F5 is F5", screens, {{test::ctrlF(5)}, {k('a')}, {enter}}, "[F5 a ] Enter", true},
      {"Alt+F10 is F10", screens, {{test::altF(10)}, {esc}, {enter}}, "[F10 Esc ] Enter", true},
      {"F1 in its own handler is an ordinary key",
       screens,
       {{fkey(1)}, {fkey(1)}, {enter}},
       "[F1 F1 ] Enter",
       true},
      {"Shift+F5 in its own handler is an ordinary key",
       screens,
       {{fkey(5)}, {shiftF(5)}, {enter}},
       "[F5 Shift+F5 ] Enter",
       true},
      {"F5 inside F1 nests",
       screens,
       {{fkey(1)}, {fkey(5)}, {k('a')}, {k('b')}, {enter}},
       "[F1 [F5 a ] b ] Enter",
       true},
      {"three deep",
       screens,
       {{fkey(1)}, {fkey(5)}, {fkey(10)}, {esc}, {k('b')}, {k('c')}, {enter}},
       "[F1 [F5 [F10 Esc ] b ] c ] Enter",
       true},
      {"help over the menu",
       screens,
       {{fkey(10)}, {fkey(1)}, {k('a')}, {esc}, {enter}},
       "[F10 [F1 a ] Esc ] Enter",
       true},
      {"F10 in the menu opens it again",
       screens,
       {{fkey(10)}, {fkey(10)}, {esc}, {esc}, {enter}},
       "[F10 Esc ] [F10 Esc ] Enter",
       true},
      {"one press remembered",
       screens,
       {{fkey(10)}, {fkey(10), fkey(10)}, {esc}, {esc}, {enter}},
       "[F10 Esc ] [F10 Esc ] Enter",
       true},
      {"other keys keep their order",
       screens,
       {{k('1'), fkey(1), k('2')}, {enter}},
       "[F1 1 ] 2 Enter",
       true},
      {"F2 is not trapped", screens, {{fkey(2)}, {shiftF(3)}, {enter}}, "F2 Shift+F3 Enter", true},
  };
  runScripts(cases);
}

// A key still pending after a handler returns, or after another key's
// handler ran, is started at the next pass without waiting for another key.
TEST_F(TrapsTest, PendingHandlersDoNotWaitForAnotherKey) {
  const Key esc = test::esc();
  const ScriptCase cases[] = {
      // The second menu must open as soon as the first returns, before any
      // further key arrives.
      {"F10 in the menu opens it again at once",
       Handlers::Screens,
       {{fkey(10)}, {fkey(10)}, {esc}},
       "[F10 Esc ] [F10",
       false},
      // Typed ahead together: one handler per poll point in the order F1, F5,
      // F10, each without waiting for another key.
      {"pending keys in order",
       Handlers::Instant,
       {{fkey(10), fkey(5), fkey(1)}},
       "F1! F5! F10!",
       false},
  };
  runScripts(cases);
}

TEST_F(TrapsTest, KeysAreOffUntilArmed) {
  TRAPSET(p.traps, TrapKey::F1, [this] { note("F1!"); });
  term.typeEach({fkey(1), test::enter()});
  readUntilEnter();
  EXPECT_EQ(log, "F1 Enter");
}

TEST_F(TrapsTest, OneHandlerPerPollPoint) {
  arm(Handlers::Instant);
  for (int n : {10, 1, 5}) EXPECT_TRUE(trapIntercept(p.traps, fkey(n)));
  for (const char* expected : {"F1!", "F1! F5!", "F1! F5! F10!"}) {
    EXPECT_TRUE(trapReady(p.traps));
    TRAPPOLL(p.traps);
    EXPECT_EQ(log, expected);
  }
  EXPECT_FALSE(trapReady(p.traps));
  TRAPPOLL(p.traps);
  EXPECT_EQ(log, "F1! F5! F10!");
}

TEST_F(TrapsTest, TrapOffForgetsAPendingPress) {
  arm(Handlers::Instant);
  EXPECT_TRUE(trapIntercept(p.traps, fkey(5)));
  TRAPOFF(p.traps, TrapKey::F5);
  EXPECT_FALSE(trap(TrapKey::F5).pending);
  EXPECT_FALSE(trapIntercept(p.traps, fkey(5)));  // off: the press goes to the key input
  TRAPON(p.traps, TrapKey::F5);
  TRAPPOLL(p.traps);
  EXPECT_EQ(log, "");
}

TEST_F(TrapsTest, PendingKeyWithoutHandlerWaitsForOne) {
  TRAPON(p.traps, TrapKey::F5);
  EXPECT_TRUE(trapIntercept(p.traps, fkey(5)));
  EXPECT_FALSE(trapReady(p.traps));
  TRAPPOLL(p.traps);
  EXPECT_TRUE(trap(TrapKey::F5).pending);
  EXPECT_EQ(trap(TrapKey::F5).state, TrapState::On);
  TRAPSET(p.traps, TrapKey::F5, [this] { note("F5!"); });
  EXPECT_TRUE(trap(TrapKey::F5).pending);  // setting a handler keeps the press
  TRAPPOLL(p.traps);
  EXPECT_EQ(log, "F5!");
  EXPECT_FALSE(trap(TrapKey::F5).pending);
}

TEST_F(TrapsTest, StatesWhileTheHandlerRuns) {
  TRAPSET(p.traps, TrapKey::F10, [this] {
    note(trap(TrapKey::F10).state == TrapState::Suspended ? "suspended" : "not suspended");
    TRAPON(p.traps, TrapKey::F10);
    note(trap(TrapKey::F10).state == TrapState::Suspended ? "still" : "on");
    EXPECT_TRUE(trapIntercept(p.traps, fkey(10)));  // caught while suspended
    EXPECT_FALSE(trapReady(p.traps));
    TRAPPOLL(p.traps);  // but not started again
  });
  TRAPON(p.traps, TrapKey::F10);
  EXPECT_TRUE(trapIntercept(p.traps, fkey(10)));
  TRAPPOLL(p.traps);
  EXPECT_EQ(log, "suspended still");
  EXPECT_EQ(trap(TrapKey::F10).state, TrapState::On);
  EXPECT_TRUE(trap(TrapKey::F10).pending);
}

TEST_F(TrapsTest, HandlerLeavingItsKeyOffKeepsItOff) {
  TRAPSET(p.traps, TrapKey::F1, [this] { TRAPOFF(p.traps, TrapKey::F1); });
  TRAPON(p.traps, TrapKey::F1);
  EXPECT_TRUE(trapIntercept(p.traps, fkey(1)));
  TRAPPOLL(p.traps);
  EXPECT_EQ(trap(TrapKey::F1).state, TrapState::Off);
}

class TrapsOverEntryTest : public TrapsTest {
 protected:
  TrapsOverEntryTest() {
    arm(Handlers::Screens);
    p.state.FieldRow = 9;
    p.state.FieldCol = 10;
    p.state.EnteredValue = 42.5f;
  }
};

TEST_F(TrapsOverEntryTest, ClosingKeyNeverReachesTheEntry) {
  p.state.IterationNo = 3;
  term.typeEach({Key::ordinary('1'), fkey(1), Key::ordinary('9'), fkey(5), Key::ordinary(' '),
                 Key::ordinary('2'), test::enter()});
  EXPECT_EQ(GETNUMBER(p), EntryOutcome::Value);
  EXPECT_EQ(p.state.EnteredValue, 12.0f);
  EXPECT_EQ(log, "[F1 9 ] [F5 Space ]");
}

TEST_F(TrapsOverEntryTest, RestartChosenOverTheAboutScreen) {
  TRAPSET(p.traps, TrapKey::F10, [this] {
    note("[F10");
    p.state.RestartRequested = 1;
    note("]");
  });
  term.typeEach({Key::ordinary('1'), fkey(5), fkey(10), Key::ordinary('a'), Key::ordinary('2')});
  EXPECT_THROW((void)GETNUMBER(p), RestartUnwind);
  EXPECT_EQ(log, "[F5 [F10 ] a ]");
  EXPECT_EQ(p.state.EnteredValue, 42.5f);
  EXPECT_FALSE(term.scriptDone());
}

}  // namespace
}  // namespace magcircuit
