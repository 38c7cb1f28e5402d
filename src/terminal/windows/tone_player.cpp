// SPDX-License-Identifier: MIT
#include "terminal/windows/tone_player.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "terminal/tone_queue.h"
#include "terminal/tone_samples.h"

namespace magcircuit::wincon {
namespace {

constexpr unsigned kRates[] = {48000, 44100};

WAVEFORMATEX monoFormat(unsigned rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = rate * 2;
  return format;
}

// Two buffers take turns: the tone sounding and the one queued behind it,
// so tones follow each other without a gap and at most one more than the
// sounding one is in the device when the program ends.
class WaveOutTones final : public TonePlayer {
 public:
  WaveOutTones(HWAVEOUT device, HANDLE done, unsigned rate)
      : device_(device), done_(done), tone_(toneSamples(rate)) {
    worker_ = std::thread([this] { run(); });
  }
  ~WaveOutTones() override { finish(); }

  void play() override {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    ++waiting_;
    wake_.notify_all();
  }

  void finish() override {
    if (!worker_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_all();
    }
    ::SetEvent(done_);
    worker_.join();
    letSoundingToneEnd();
    ::waveOutReset(device_);  // the tone queued behind it is dropped
    for (WAVEHDR& header : headers_) {
      if (header.dwFlags & WHDR_PREPARED) ::waveOutUnprepareHeader(device_, &header, sizeof header);
    }
    ::waveOutClose(device_);
    ::CloseHandle(done_);
  }

 private:
  bool inDevice(const WAVEHDR& header) const {
    return (header.dwFlags & WHDR_PREPARED) && !(header.dwFlags & WHDR_DONE);
  }

  void run() {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return waiting_ > 0 || stopping_; });
        if (stopping_) return;
        --waiting_;
      }
      WAVEHDR& header = headers_[next_];
      // The device signals the event as each buffer is done.
      while (inDevice(header) && !stopping_) ::WaitForSingleObject(done_, INFINITE);
      if (stopping_) return;
      if (header.dwFlags & WHDR_PREPARED) ::waveOutUnprepareHeader(device_, &header, sizeof header);
      header = WAVEHDR{};
      header.lpData = reinterpret_cast<LPSTR>(tone_.data());
      header.dwBufferLength = static_cast<DWORD>(tone_.size() * sizeof(std::int16_t));
      if (::waveOutPrepareHeader(device_, &header, sizeof header) != MMSYSERR_NOERROR) return;
      if (::waveOutWrite(device_, &header, sizeof header) != MMSYSERR_NOERROR) return;
      sounding_ = inDevice(headers_[1 - next_]) ? 1 - next_ : next_;
      next_ = 1 - next_;
    }
  }

  // Waits no longer than one tone: a device that hangs does not hold the end.
  void letSoundingToneEnd() {
    const auto limit =
        std::chrono::steady_clock::now() + kToneLength + std::chrono::milliseconds(100);
    for (int turn = 0; turn < 2; ++turn) {
      const WAVEHDR& header = headers_[(sounding_ + turn) % 2];
      if (!inDevice(header)) continue;
      while (inDevice(header)) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        ::WaitForSingleObject(done_, static_cast<DWORD>(left.count()));
      }
      return;  // the one that sounded has ended; the next is not begun
    }
  }

  HWAVEOUT device_;
  HANDLE done_;
  std::vector<std::int16_t> tone_;
  std::array<WAVEHDR, 2> headers_{};
  int next_ = 0;      // the buffer the next tone goes into
  int sounding_ = 0;  // the buffer written first of those in the device
  std::mutex mutex_;
  std::condition_variable wake_;
  int waiting_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<TonePlayer> openWaveOut() {
  HANDLE done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (done == nullptr) return nullptr;
  for (unsigned rate : kRates) {
    WAVEFORMATEX format = monoFormat(rate);
    HWAVEOUT device = nullptr;
    if (::waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                      CALLBACK_EVENT) == MMSYSERR_NOERROR) {
      return std::make_unique<WaveOutTones>(device, done, rate);
    }
  }
  ::CloseHandle(done);
  return nullptr;
}

}  // namespace magcircuit::wincon
