// SPDX-License-Identifier: MIT
#include "terminal/unix/line_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace magcircuit {
namespace {

using Clock = LinePace::Clock;
using std::chrono::milliseconds;
const Clock::time_point t0{};

// A line of a given rate and round trip, and a terminal at its far end that
// answers each status request once everything before it has arrived.
class Line {
 public:
  Line(double bytesPerSecond, milliseconds roundTrip)
      : bytesPerSecond_(bytesPerSecond), roundTrip_(roundTrip) {}

  // Bytes and a request sent at `now`.
  void send(std::size_t bytes, Clock::time_point now) {
    const auto onTheLine = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(bytes) / bytesPerSecond_));
    freeAt_ = std::max(freeAt_, now + roundTrip_ / 2) + onTheLine;
    answers_.push_back(freeAt_ + roundTrip_ / 2);
    shownAt_ = freeAt_;
  }
  // The answers that have come back by `now`.
  int answersBy(Clock::time_point now) {
    int count = 0;
    while (!answers_.empty() && answers_.front() <= now) {
      answers_.pop_front();
      ++count;
    }
    return count;
  }
  Clock::time_point shownAt() const { return shownAt_; }

 private:
  double bytesPerSecond_;
  Clock::duration roundTrip_;
  Clock::time_point freeAt_ = t0;
  Clock::time_point shownAt_ = t0;
  std::deque<Clock::time_point> answers_;
};

struct GrowthResult {
  int framesSent = 0;
  std::size_t bytesSent = 0;
  Clock::time_point lastShown;
};

// The program on such a line: a start (its queries), a first screen, then a
// window growing in ten frames 11 ms apart, each frame held while the pace
// says the line is backlogged and sent, the newest one, once it is not.
GrowthResult growWindow(Line& line, LinePace& pace, std::size_t frameBytes) {
  auto now = t0;
  const auto answer = [&] {
    for (int n = line.answersBy(now); n > 0; --n) pace.answered(now);
  };
  line.send(40, now);
  pace.requested(40, now);
  for (; now < t0 + milliseconds(5000) && pace.unanswered() > 0; now += milliseconds(1)) answer();
  line.send(1265, now);
  pace.requested(1265, now);
  for (; now < t0 + milliseconds(10000) && pace.unanswered() > 0; now += milliseconds(1)) answer();

  GrowthResult result;
  const auto growthStart = now;
  int offered = 0, sent = 0;
  for (; now < growthStart + milliseconds(20000); now += milliseconds(1)) {
    answer();
    if (offered < 10 && now >= growthStart + milliseconds(11) * offered) ++offered;
    if (sent < offered && !pace.backlogged(now)) {
      line.send(frameBytes, now);
      pace.requested(frameBytes, now);
      sent = offered;
      ++result.framesSent;
      result.bytesSent += frameBytes;
    }
    if (sent == 10 && pace.unanswered() == 0) break;
  }
  result.lastShown = line.shownAt();
  return result;
}

struct LineCase {
  std::string name;
  double bytesPerSecond;
  milliseconds roundTrip;
  int mostFrames;  // of the ten growth frames, at most this many go out
  int leastFrames;
};

// A slow line gets the first frame and then the newest once the line has
// carried it; a fast line gets every frame, however long its round trip.
TEST(LinePace, HoldsFramesOnlyWhileASlowLineStillCarriesOlderOnes) {
  const LineCase cases[] = {
      {"9600 baud", 960, milliseconds(4), 2, 2},
      {"2400 baud", 240, milliseconds(4), 2, 2},
      {"a modem with a long round trip", 3600, milliseconds(150), 2, 2},
      {"ssh across the world", 1'000'000, milliseconds(150), 10, 10},
      {"a local terminal", 10'000'000, milliseconds(1), 10, 10},
  };
  for (const LineCase& c : cases) {
    Line line(c.bytesPerSecond, c.roundTrip);
    LinePace pace;
    const GrowthResult r = growWindow(line, pace, 300);
    EXPECT_LE(r.framesSent, c.mostFrames) << c.name;
    EXPECT_GE(r.framesSent, c.leastFrames) << c.name;
  }
}

TEST(LinePace, ATerminalThatNeverAnswersHoldsNothingAndIsAskedNoMore) {
  LinePace pace;
  EXPECT_TRUE(pace.asking());
  pace.requested(40, t0);
  EXPECT_TRUE(pace.asking()) << "the first frame asks too";
  pace.requested(1265, t0 + milliseconds(1));
  EXPECT_FALSE(pace.asking());
  for (const auto later : {milliseconds(2), milliseconds(100), milliseconds(60'000)}) {
    EXPECT_FALSE(pace.backlogged(t0 + later));
  }
}

// A terminal that has answered the start's request after `roundTrip`.
LinePace answeredOnce(milliseconds roundTrip) {
  LinePace pace;
  pace.requested(40, t0);
  pace.answered(t0 + roundTrip);
  return pace;
}

// An answer that never comes (the terminal stopped answering, the request
// was lost) is waited for a bounded time; then frames flow again.
TEST(LinePace, AMissingAnswerIsWaitedForOnlyABoundedTime) {
  LinePace pace = answeredOnce(milliseconds(10));
  pace.requested(500, t0 + milliseconds(20));
  ASSERT_TRUE(pace.backlogged(t0 + milliseconds(60)));
  const auto givesUp = pace.givesUpAt();
  ASSERT_TRUE(givesUp.has_value());
  EXPECT_GT(*givesUp, t0 + milliseconds(500));
  EXPECT_LT(*givesUp, t0 + milliseconds(5000));
  EXPECT_TRUE(pace.backlogged(*givesUp - milliseconds(1)));
  EXPECT_FALSE(pace.backlogged(*givesUp));
  // The next request forgets the lost one, so later answers match their
  // own requests again.
  pace.requested(100, *givesUp + milliseconds(1));
  EXPECT_EQ(pace.unanswered(), 1u);
  EXPECT_FALSE(pace.backlogged(*givesUp + milliseconds(2)));
  pace.answered(*givesUp + milliseconds(3));
  EXPECT_EQ(pace.unanswered(), 0u);
  EXPECT_FALSE(pace.givesUpAt().has_value());
}

// After a stop, requests asked before it are forgotten: a frame after it
// goes out at once, and the rate is not learnt from an answer that waited
// out the stop.
TEST(LinePace, ForgottenRequestsHoldNothing) {
  LinePace pace = answeredOnce(milliseconds(1));
  pace.requested(1500, t0 + milliseconds(2));
  ASSERT_TRUE(pace.backlogged(t0 + milliseconds(20)));
  pace.forget();
  EXPECT_FALSE(pace.backlogged(t0 + milliseconds(21)));
  EXPECT_EQ(pace.unanswered(), 0u);
  EXPECT_TRUE(pace.asking());
}

TEST(LinePace, AnAnswerToNoRequestOfOursTellsOnlyThatTheTerminalAnswers) {
  LinePace pace;
  pace.answered(t0);
  EXPECT_TRUE(pace.answering());
  EXPECT_EQ(pace.unanswered(), 0u);
  EXPECT_FALSE(pace.backlogged(t0 + milliseconds(1)));
}

// A pace that has learnt a line's rate from one frame of 1200 bytes.
LinePace paceOfALine(double bytesPerSecond) {
  LinePace pace = answeredOnce(milliseconds(1));
  const auto sent = t0 + milliseconds(2);
  pace.requested(1200, sent);
  pace.answered(sent + milliseconds(1) +
                std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(1200 / bytesPerSecond)));
  return pace;
}

// Requests cost bytes and wake-ups: a typed digit goes without one, and so
// does a blink toggle on a line known to carry it in moments, but never for
// long; on a slow line, or one not yet measured, a toggle is asked after.
TEST(LinePace, RequestsOnlyWhereTheyTellSomething) {
  struct AskCase {
    std::string name;
    std::optional<double> bytesPerSecond;  // none: not measured yet
    std::size_t bytes;
    milliseconds sinceLastRequest;
    bool worth;
  };
  const AskCase cases[] = {
      {"a typed digit on a slow line", 960, 12, milliseconds(300), false},
      {"a blink toggle on a slow line", 960, 95, milliseconds(300), true},
      {"a blink toggle on a fast line", 2'000'000, 95, milliseconds(300), false},
      {"a blink toggle on a fast line, a second after the last request", 2'000'000, 95,
       milliseconds(1000), true},
      {"a window on a fast line", 2'000'000, 5000, milliseconds(10), true},
      {"a blink toggle on a line not measured yet", std::nullopt, 95, milliseconds(10), true},
  };
  for (const AskCase& c : cases) {
    LinePace pace =
        c.bytesPerSecond ? paceOfALine(*c.bytesPerSecond) : answeredOnce(milliseconds(1));
    ASSERT_EQ(pace.unanswered(), 0u) << c.name;
    // The last request was the one answered above, about 2 ms after t0 (or t0).
    const auto lastRequest = c.bytesPerSecond ? t0 + milliseconds(2) : t0;
    EXPECT_EQ(pace.worthAsking(c.bytes, lastRequest + c.sinceLastRequest), c.worth) << c.name;
  }
}

}  // namespace
}  // namespace magcircuit
