// SPDX-License-Identifier: MIT
#include "terminal/unix/alsa_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "terminal/tone_queue.h"
#include "terminal/tone_samples.h"

namespace magcircuit {
namespace {

// The few parts of the sound library's interface the program uses.
struct Pcm;
using PcmOpenFn = int (*)(Pcm**, const char*, int, int);
using PcmSetParamsFn = int (*)(Pcm*, int, int, unsigned, unsigned, int, unsigned);
using PcmWriteFn = long (*)(Pcm*, const void*, unsigned long);
using PcmRecoverFn = int (*)(Pcm*, int, int);
using PcmFn = int (*)(Pcm*);
using PcmNonblockFn = int (*)(Pcm*, int);
using ErrorHandlerFn = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandlerFn = int (*)(ErrorHandlerFn);

constexpr int kStreamPlayback = 0;
constexpr int kOpenNonblock = 1;
constexpr int kFormatS16LittleEndian = 2;
constexpr int kAccessInterleaved = 3;
constexpr unsigned kLatencyUs = 50'000;
constexpr unsigned kRates[] = {48000, 44100};

struct Library {
  PcmOpenFn open = nullptr;
  PcmSetParamsFn setParams = nullptr;
  PcmWriteFn write = nullptr;
  PcmRecoverFn recover = nullptr;
  PcmFn drain = nullptr;
  PcmFn close = nullptr;
  PcmNonblockFn nonblock = nullptr;
  SetErrorHandlerFn setErrorHandler = nullptr;
};

// The library would print its complaints on the screen.
void quiet(const char*, int, const char*, int, const char*, ...) {}

template <typename Fn>
bool bind(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(::dlsym(handle, name));
  return fn != nullptr;
}

bool loadLibrary(Library& lib) {
  // Kept loaded until the program ends; the worker may still use it.
  void* handle = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  return bind(handle, "snd_pcm_open", lib.open) &&
         bind(handle, "snd_pcm_set_params", lib.setParams) &&
         bind(handle, "snd_pcm_writei", lib.write) &&
         bind(handle, "snd_pcm_recover", lib.recover) && bind(handle, "snd_pcm_drain", lib.drain) &&
         bind(handle, "snd_pcm_close", lib.close) &&
         bind(handle, "snd_pcm_nonblock", lib.nonblock) &&
         bind(handle, "snd_lib_error_set_handler", lib.setErrorHandler);
}

// Opens the device for 16-bit mono; returns the rate it took.
unsigned openDevice(const Library& lib, const char* device, Pcm*& pcm) {
  lib.setErrorHandler(quiet);
  // Opened without blocking, so a busy device does not hold up the start.
  if (lib.open(&pcm, device, kStreamPlayback, kOpenNonblock) < 0) return 0;
  if (lib.nonblock(pcm, 0) == 0) {
    for (unsigned rate : kRates) {
      if (lib.setParams(pcm, kFormatS16LittleEndian, kAccessInterleaved, 1, rate, 1, kLatencyUs) ==
          0) {
        return rate;
      }
    }
  }
  lib.close(pcm);
  pcm = nullptr;
  return 0;
}

}  // namespace

// What the program's thread and the worker share. The worker holds it too,
// so that a worker still draining at the end never outlives it.
struct AlsaTones::Shared {
  Library lib;
  Pcm* pcm = nullptr;
  std::vector<std::int16_t> tone;
  unsigned rate = 0;

  std::mutex mutex;
  std::condition_variable wake;
  int waiting = 0;  // tones queued, not yet begun
  int played = 0;
  bool stopping = false;
  bool done = false;
  std::thread worker;

  void run();
  bool playOne();
};

void AlsaTones::Shared::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return waiting > 0 || stopping; });
      if (stopping) break;
      --waiting;
    }
    if (!playOne()) break;
    std::lock_guard lock(mutex);
    ++played;
  }
  lib.drain(pcm);  // what was written plays out: at most the end of one tone
  lib.close(pcm);
  std::lock_guard lock(mutex);
  done = true;
  wake.notify_all();
}

bool AlsaTones::Shared::playOne() {
  // Small pieces, so the device's buffer never holds much more than one tone.
  const std::size_t piece = rate / 100;
  for (std::size_t at = 0; at < tone.size();) {
    const std::size_t frames = std::min(piece, tone.size() - at);
    const long written = lib.write(pcm, tone.data() + at, frames);
    if (written >= 0) {
      at += static_cast<std::size_t>(written);
    } else if (lib.recover(pcm, static_cast<int>(written), 1) < 0) {
      return false;  // the device is gone: no more sound
    }
  }
  return true;
}

AlsaTones::AlsaTones(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

std::unique_ptr<AlsaTones> AlsaTones::open(const char* device) {
  auto shared = std::make_shared<Shared>();
  if (!loadLibrary(shared->lib)) return nullptr;
  shared->rate = openDevice(shared->lib, device, shared->pcm);
  if (shared->rate == 0) return nullptr;
  shared->tone = toneSamples(shared->rate);
  shared->worker = std::thread([keep = shared] { keep->run(); });
  return std::unique_ptr<AlsaTones>(new AlsaTones(std::move(shared)));
}

AlsaTones::~AlsaTones() {
  finish();
}

void AlsaTones::play() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->stopping) return;
  ++shared_->waiting;
  shared_->wake.notify_all();
}

int AlsaTones::tonesPlayed() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->played;
}

void AlsaTones::finish() {
  if (!shared_->worker.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->wake.notify_all();
  // The tone playing ends within its length; a device that hangs is not
  // waited for beyond that.
  const auto limit = kToneLength + std::chrono::milliseconds(2 * kLatencyUs / 1000);
  const bool ended = shared_->wake.wait_for(lock, limit, [this] { return shared_->done; });
  lock.unlock();
  if (ended) {
    shared_->worker.join();
  } else {
    shared_->worker.detach();
  }
}

}  // namespace magcircuit
