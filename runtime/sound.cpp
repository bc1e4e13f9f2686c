// Playing carried RIFF WAVE data: each sound on a player thread of its own, overlapping freely, until
// it ends or the program ends.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/fatal.h"
#include "runtime/runtime.h"
#include "runtime/unique_handle.h"

namespace rt {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WaveData {
  std::vector<std::uint8_t> format;  // the "fmt " chunk, widened to a whole WAVEFORMATEX when shorter
  Bytes samples;                     // the "data" chunk, pointing into the caller's bytes
};

std::optional<WaveData> ParseWave(Bytes wav) {
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
      std::memcmp(wav.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  WaveData wave;
  bool have_format = false, have_samples = false;
  std::size_t at = 12;
  while (at + 8 <= wav.size() && !(have_format && have_samples)) {
    const std::uint8_t* chunk = wav.data() + at;
    const std::size_t declared = ReadLe32(chunk + 4);
    const std::size_t size = std::min(declared, wav.size() - at - 8);  // a cut-off file plays what it has
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      wave.format.assign(chunk + 8, chunk + 8 + size);
      if (wave.format.size() < sizeof(WAVEFORMATEX)) wave.format.resize(sizeof(WAVEFORMATEX), 0);
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      wave.samples = wav.subspan(at + 8, size);
      have_samples = true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  if (!have_format || !have_samples || wave.samples.empty()) return std::nullopt;
  return wave;
}

struct Player {
  std::thread thread;
  std::atomic<bool> finished{false};
};

// The players still running, and the event that stops them all.
class PlayerSet {
 public:
  PlayerSet() : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  // A program that returns from its entry instead of calling EndProgram still stops its sounds first.
  ~PlayerSet() { StopAll(); }

  HANDLE stop_event() const { return stop_.get(); }

  void Start(WaveData wave);
  void StopAll();

 private:
  void ReapFinished();  // with lock_ held

  unique_handle stop_;
  std::mutex lock_;
  std::list<Player> players_;  // a list: each thread keeps a reference to its own element
};

PlayerSet& Players() {
  static PlayerSet players;
  return players;
}

void Play(const WaveData& wave) {
  const unique_handle done(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!done) return;
  unique_hwaveout device;
  // No audio device, or a format it cannot play: silence, as if the sound had played.
  if (waveOutOpen(device.put(), WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(wave.format.data()),
                  reinterpret_cast<DWORD_PTR>(done.get()), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    device.release();  // waveOutOpen leaves no device behind when it fails
    return;
  }
  WAVEHDR header{};
  // waveOut only reads the buffer; the carried bytes are played where they lie.
  header.lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(wave.samples.data()));
  header.dwBufferLength = static_cast<DWORD>(wave.samples.size());
  if (waveOutPrepareHeader(device.get(), &header, sizeof header) != MMSYSERR_NOERROR) return;
  if (waveOutWrite(device.get(), &header, sizeof header) == MMSYSERR_NOERROR) {
    const HANDLE waits[] = {done.get(), Players().stop_event()};
    while (!(header.dwFlags & WHDR_DONE)) {
      const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      if (woke != WAIT_OBJECT_0) {
        waveOutReset(device.get());  // marks the buffer done at once
        break;
      }
    }
  }
  while (waveOutUnprepareHeader(device.get(), &header, sizeof header) == WAVERR_STILLPLAYING) Sleep(1);
}

void PlayerSet::ReapFinished() {
  for (auto it = players_.begin(); it != players_.end();) {
    if (it->finished) {
      it->thread.join();
      it = players_.erase(it);
    } else {
      ++it;
    }
  }
}

void PlayerSet::Start(WaveData wave) {
  if (!stop_ || WaitForSingleObject(stop_.get(), 0) == WAIT_OBJECT_0) return;
  const std::lock_guard hold(lock_);
  ReapFinished();
  Player& player = players_.emplace_back();
  try {
    player.thread = std::thread([&player, wave = std::move(wave)] {
      Play(wave);
      player.finished = true;
    });
  } catch (const std::system_error&) {
    players_.pop_back();  // no thread to be had: silence
  }
}

void PlayerSet::StopAll() {
  if (!stop_) return;
  SetEvent(stop_.get());
  const std::lock_guard hold(lock_);
  for (Player& player : players_) player.thread.join();
  players_.clear();
}

std::function<void(Bytes)>& SoundObserver() {
  static std::function<void(Bytes)> observer;
  return observer;
}

}  // namespace

void PlaySoundData(Bytes wav) {
  if (SoundObserver()) SoundObserver()(wav);
  if (auto wave = ParseWave(wav)) Players().Start(std::move(*wave));
}

void SetSoundObserver(std::function<void(Bytes wav)> observer) { SoundObserver() = std::move(observer); }

void StopAllSounds() { Players().StopAll(); }

}  // namespace rt
