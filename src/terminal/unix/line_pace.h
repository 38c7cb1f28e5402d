// SPDX-License-Identifier: MIT
#pragma once
// How far the terminal's screen lags behind what the program has written,
// told by the terminal itself. After each frame the program asks for the
// terminal's status (ESC [ 5 n), and a terminal answers only once it has
// read everything that came before the question. Over a slow line (a serial
// console, a thin ssh link) an answer still missing well after a bare round
// trip, or output the line's measured rate has not carried yet, means
// frames are still on their way: a new one then waits, so the frames in
// between are dropped instead of piling up. A fast line, however long its
// round trip, answers in that round trip and holds nothing back; a terminal
// that never answers holds nothing back either.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

namespace magcircuit {

class LinePace {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  // `bytes` went out, followed by a status request.
  void requested(std::size_t bytes, TimePoint now);
  // The oldest request's answer came.
  void answered(TimePoint now);
  // Forgets the requests still unanswered (their answers may never come,
  // or come when they tell nothing, as after a stop).
  void forget();

  // Whether the terminal is asked at all: always once it has answered, and
  // until then only with the first frames, so that a terminal that never
  // answers is asked no more.
  bool asking() const { return answering_ || pending_.size() < kAskedUnanswered; }
  // Whether output of this size, sent since the last request, is worth one
  // now: not a typed digit's few bytes, nor, on a line known to be fast,
  // what crosses it in moments, except now and then to keep measuring.
  bool worthAsking(std::size_t unaskedBytes, TimePoint now) const;
  bool answering() const { return answering_; }
  std::size_t unanswered() const { return pending_.size(); }

  // Whether a new frame should wait for an answer first.
  bool backlogged(TimePoint now) const;
  // When waiting for the oldest missing answer is given up (the terminal may
  // have stopped answering, the request may have been lost); frames then go
  // out as they come, and the next request forgets the lost ones.
  std::optional<TimePoint> givesUpAt() const;

 private:
  static constexpr std::size_t kAskedUnanswered = 2;

  struct Request {
    TimePoint sentAt;
    std::size_t bytes;
  };

  std::deque<Request> pending_;
  std::size_t pendingBytes_ = 0;
  bool answering_ = false;
  std::optional<Clock::duration> roundTrip_;  // the shortest seen
  std::optional<double> bytesPerSecond_;      // the line's rate, as last measured
  std::optional<TimePoint> lastAnswer_;
  std::optional<TimePoint> lastRequest_;
};

}  // namespace magcircuit
