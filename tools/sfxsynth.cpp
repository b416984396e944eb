// Build-time synthesiser for every sound of the game.
//
//   sfxsynth OUT_DIR        writes OUT_DIR/<name>.wav for every clip (16-bit mono, 44.1 kHz) and
//                           removes any other .wav left there by an older recipe list
//   sfxsynth --list         prints the file names (without .wav), one a line
//
// Everything is computed from the recipes below with our own noise generator, so the same source
// always gives the same bytes. The palette is deliberately small: a soft marimba, a glassy bell,
// warm pads, filtered-noise swishes and a wooden thump, all in C major pentatonic, with a little
// room reverb. Each clip is peak-normalised to -3 dBFS and faded at both ends so it never clicks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.7079457843841379;  // -3 dBFS

using Signal = std::vector<float>;

size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Sine oscillator by complex rotation: one multiply-add per sample instead of a sin() call, which
// keeps the 24 s music render well under a second.
class Osc {
public:
    explicit Osc(double hz) : cw_(std::cos(2 * kPi * hz / kRate)), sw_(std::sin(2 * kPi * hz / kRate)) {}
    double Sin() const { return s_; }
    double Cos() const { return c_; }
    void Step() {
        double c = c_ * cw_ - s_ * sw_;
        s_ = s_ * cw_ + c_ * sw_;
        c_ = c;
    }

private:
    double cw_, sw_, c_ = 1.0, s_ = 0.0;
};

// Exponential decay with time constant `tau`, advanced one sample at a time.
class Decay {
public:
    explicit Decay(double tau) : k_(std::exp(-1.0 / (tau * kRate))) {}
    double Value() const { return v_; }
    void Step() { v_ *= k_; }

private:
    double k_, v_ = 1.0;
};

// Deterministic noise: xorshift32, mapped to [-1, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Writes a voice into `out` starting at `start` seconds. When `wrap` is set, samples past the end
// continue at the beginning (used for the music loop so note tails cross the loop point).
struct Canvas {
    Signal& out;
    bool wrap = false;
    void Add(size_t index, double value) {
        if (index < out.size())
            out[index] += static_cast<float>(value);
        else if (wrap && !out.empty())
            out[index % out.size()] += static_cast<float>(value);
    }
};

// Smooth 0..1 ramp (raised cosine) over `length` seconds.
double Ramp(double t, double length) {
    if (length <= 0 || t >= length) return 1.0;
    if (t <= 0) return 0.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Marimba-like mallet: fundamental plus the bar's characteristic 3.9x and 9.3x partials, which
// die away quickly; low notes ring longer, as on the real instrument.
void Marimba(Canvas c, double start, double note, double gain, double ring = 1.0) {
    double f = Midi(note);
    double tau = std::clamp(0.75 * std::pow(262.0 / f, 0.6), 0.12, 1.1) * ring;
    struct Partial {
        double ratio, amp, tauScale;
    };
    const Partial partials[] = {{1.0, 1.0, 1.0}, {3.93, 0.22, 0.16}, {9.3, 0.05, 0.07}};
    std::vector<Osc> oscs;
    std::vector<Decay> decays;
    std::vector<double> amps;
    for (const auto& p : partials) {
        if (f * p.ratio > kRate * 0.45) continue;
        oscs.emplace_back(f * p.ratio);
        decays.emplace_back(tau * p.tauScale);
        amps.push_back(p.amp);
    }
    size_t begin = Samples(start), length = Samples(tau * 7.0);
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (size_t k = 0; k < oscs.size(); ++k) {
            v += amps[k] * decays[k].Value() * oscs[k].Sin();
            oscs[k].Step();
            decays[k].Step();
        }
        c.Add(begin + i, gain * Ramp(t, 0.0025) * v);
    }
}

// Glockenspiel-like bell: inharmonic partials with long, glassy decay.
void Bell(Canvas c, double start, double note, double gain, double decay = 1.0) {
    double f = Midi(note);
    struct Partial {
        double ratio, amp, tau;
    };
    const Partial partials[] = {{1.0, 1.0, 0.9}, {2.76, 0.35, 0.35}, {5.40, 0.14, 0.16}, {8.93, 0.06, 0.08}};
    std::vector<Osc> oscs;
    std::vector<Decay> decays;
    std::vector<double> amps;
    for (const auto& p : partials) {
        if (f * p.ratio > kRate * 0.45) continue;
        oscs.emplace_back(f * p.ratio);
        decays.emplace_back(p.tau * decay);
        amps.push_back(p.amp);
    }
    size_t begin = Samples(start), length = Samples(0.9 * decay * 6.0);
    for (size_t i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (size_t k = 0; k < oscs.size(); ++k) {
            v += amps[k] * decays[k].Value() * oscs[k].Sin();
            oscs[k].Step();
            decays[k].Step();
        }
        c.Add(begin + i, gain * Ramp(t, 0.0015) * v);
    }
}

// Warm pad note: three slightly detuned soft voices with gentle tremolo, slow attack and release.
void Pad(Canvas c, double start, double note, double length, double gain, double attack, double release) {
    double f = Midi(note);
    Osc voices[] = {Osc(f * 0.9965), Osc(f), Osc(f * 1.0035)};
    Osc tremolo(0.23);
    size_t begin = Samples(start), total = Samples(length + release);
    for (size_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = Ramp(t, attack);
        if (t > length) env *= 1.0 - Ramp(t - length, release);
        double v = 0;
        for (auto& osc : voices) {
            double s = osc.Sin(), co = osc.Cos();
            // Second and third harmonics from the fundamental's sine and cosine.
            v += s + 0.10 * (2 * s * co) + 0.035 * (3 * s - 4 * s * s * s);
            osc.Step();
        }
        c.Add(begin + i, gain * env * (1.0 + 0.06 * tremolo.Sin()) * v / 3.0);
        tremolo.Step();
    }
}

// Round sine bass with a soft attack and exponential fade.
void Bass(Canvas c, double start, double note, double length, double gain) {
    double f = Midi(note);
    Osc osc(f);
    Decay decay(length * 0.45);
    size_t begin = Samples(start), total = Samples(length);
    for (size_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = Ramp(t, 0.03) * decay.Value() * (1.0 - Ramp(t - (length - 0.25), 0.25));
        double s = osc.Sin();
        c.Add(begin + i, gain * env * (s + 0.18 * (2 * s * osc.Cos())));
        osc.Step();
        decay.Step();
    }
}

// Wooden thump: a sine whose pitch falls quickly, like a block landing on a felt board.
void Thump(Canvas c, double start, double fromHz, double toHz, double tau, double gain) {
    size_t begin = Samples(start), total = Samples(tau * 8.0);
    double phase = 0;
    for (size_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = toHz + (fromHz - toHz) * std::exp(-t / 0.025);
        phase += 2 * kPi * f / kRate;
        c.Add(begin + i, gain * Ramp(t, 0.0015) * std::exp(-t / tau) * std::sin(phase));
    }
}

// Filtered-noise swish: a band-pass sweeping from one centre frequency to another, with a
// sine-shaped swell whose peak sits at `peakAt` (0..1) of the length.
void Swish(Canvas c, double start, double length, double fromHz, double toHz, double gain, double peakAt,
           uint32_t seed) {
    Noise noise(seed);
    size_t begin = Samples(start), total = Samples(length);
    double low = 0, band = 0, soft = 0;
    const double q = 1.0 / 1.6;
    // One-pole low-pass after the band-pass: takes the hiss off the top so it reads as air moving.
    const double smooth = 1.0 - std::exp(-2 * kPi * 6000.0 / kRate);
    for (size_t i = 0; i < total; ++i) {
        double x = static_cast<double>(i) / total;
        double fc = fromHz * std::pow(toHz / fromHz, x);
        double k = 2.0 * std::sin(kPi * std::min(fc, kRate * 0.12) / kRate);
        double high = noise.Next() - low - q * band;
        band += k * high;
        low += k * band;
        double env = x < peakAt ? std::sin(0.5 * kPi * x / peakAt)
                                : std::cos(0.5 * kPi * (x - peakAt) / (1.0 - peakAt));
        soft += smooth * (band - soft);
        c.Add(begin + i, gain * env * env * soft);
    }
}

// Small room: the classic arrangement of damped comb filters into all-pass diffusers. The wet
// signal is scaled to a fraction of the dry signal's loudness, so `mix` means the same for every clip.
class Room {
public:
    explicit Room(double size = 0.8, double damping = 0.35) : feedback_(size), damping_(damping) {
        for (int d : {1116, 1188, 1277, 1356, 1422, 1491}) combs_.push_back({Signal(d, 0.f), 0, 0.0});
        for (int d : {556, 441, 341}) allpasses_.push_back({Signal(d, 0.f), 0});
    }
    double Process(double in) {
        double sum = 0;
        for (auto& cb : combs_) {
            double y = cb.buffer[cb.pos];
            cb.store = y * (1.0 - damping_) + cb.store * damping_;
            cb.buffer[cb.pos] = static_cast<float>(in + cb.store * feedback_);
            cb.pos = (cb.pos + 1) % cb.buffer.size();
            sum += y;
        }
        for (auto& ap : allpasses_) {
            double b = ap.buffer[ap.pos];
            ap.buffer[ap.pos] = static_cast<float>(sum + b * 0.5);
            ap.pos = (ap.pos + 1) % ap.buffer.size();
            sum = b - sum;
        }
        return sum;
    }

private:
    struct Comb {
        Signal buffer;
        size_t pos;
        double store;
    };
    struct AllPass {
        Signal buffer;
        size_t pos;
    };
    double feedback_, damping_;
    std::vector<Comb> combs_;
    std::vector<AllPass> allpasses_;
};

double Rms(const Signal& s) {
    double acc = 0;
    for (float v : s) acc += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(acc / s.size());
}

void AddReverb(Signal& dry, double mix, double size = 0.8) {
    if (mix <= 0) return;
    Room room(size);
    Signal wet(dry.size());
    for (size_t i = 0; i < dry.size(); ++i) wet[i] = static_cast<float>(room.Process(dry[i]));
    double scale = Rms(wet) > 0 ? mix * Rms(dry) / Rms(wet) : 0.0;
    for (size_t i = 0; i < dry.size(); ++i) dry[i] += static_cast<float>(wet[i] * scale);
}

// Loop-aware reverb: the room runs over the signal twice and the second pass is kept, so the tail
// of the end rings into the beginning exactly as it would when the loop repeats.
void AddLoopReverb(Signal& dry, double mix, double size) {
    Room room(size);
    for (float v : dry) room.Process(v);
    Signal wet(dry.size());
    for (size_t i = 0; i < dry.size(); ++i) wet[i] = static_cast<float>(room.Process(dry[i]));
    double scale = Rms(wet) > 0 ? mix * Rms(dry) / Rms(wet) : 0.0;
    for (size_t i = 0; i < dry.size(); ++i) dry[i] += static_cast<float>(wet[i] * scale);
}

// Short echo with a darker repeat each time, for sparkling accents.
void AddEcho(Signal& s, double delaySeconds, double feedback, double mix) {
    size_t d = Samples(delaySeconds);
    if (d == 0 || d >= s.size()) return;
    Signal line(s.size(), 0.f);
    double lp = 0;
    for (size_t i = d; i < s.size(); ++i) {
        lp = 0.6 * lp + 0.4 * (s[i - d] + line[i - d] * feedback);
        line[i] = static_cast<float>(lp);
    }
    for (size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(line[i] * mix);
}

void FadeEdges(Signal& s, double fadeIn, double fadeOut) {
    size_t n = s.size();
    size_t in = std::min(n, Samples(fadeIn)), out = std::min(n, Samples(fadeOut));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(Ramp(static_cast<double>(i) / kRate, fadeIn));
    for (size_t i = 0; i < out; ++i)
        s[n - 1 - i] *= static_cast<float>(Ramp(static_cast<double>(i) / kRate, fadeOut));
}

void Normalise(Signal& s) {
    double peak = 0;
    for (float v : s) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    if (peak <= 0) return;
    double scale = kPeak / peak;
    for (float& v : s) v = static_cast<float>(v * scale);
}

// ---- Recipes -------------------------------------------------------------------------------

// C major pentatonic ladder for the strike clips: C5 D5 E5 G5 A5 C6 D6 E6.
constexpr double kStrikeNotes[] = {72, 74, 76, 79, 81, 84, 86, 88};

// A clip is named after the sound field that plays it ("mPlaceBlock", "mCombos3"), so the game
// loads "Sound/" + field name. `alsoAs` are extra file names for the same sound: buttons name
// their own file ("btn_click" is the buttons' default), and they must sound like the manager's.
struct Clip {
    std::string name;
    double seconds;
    std::function<void(Signal&)> render;
    std::vector<std::string> alsoAs = {};
};

std::vector<Clip> Clips() {
    std::vector<Clip> clips;
    auto add = [&](std::string name, double seconds, std::function<void(Signal&)> render) {
        clips.push_back({std::move(name), seconds, std::move(render)});
    };
    auto alsoAs = [&](std::string file) { clips.back().alsoAs.push_back(std::move(file)); };

    // Buttons and views.
    add("mButtonClick", 0.16, [](Signal& s) {
        Canvas c{s};
        Thump(c, 0.0, 1400, 700, 0.012, 0.35);
        Marimba(c, 0.0, 81, 0.55, 0.25);
        AddReverb(s, 0.10, 0.6);
    });
    alsoAs("btn_click");
    add("mButtonClose", 0.32, [](Signal& s) {
        Canvas c{s};
        Marimba(c, 0.00, 79, 0.50, 0.30);
        Marimba(c, 0.07, 72, 0.55, 0.40);
        AddReverb(s, 0.14, 0.65);
    });
    alsoAs("btn_close");
    add("mUISwitch", 0.30, [](Signal& s) {
        Canvas c{s};
        Marimba(c, 0.00, 74, 0.45, 0.35);
        Marimba(c, 0.06, 81, 0.40, 0.35);
        AddReverb(s, 0.15, 0.65);
    });
    add("mUISwitchIn", 0.46, [](Signal& s) {
        Canvas c{s};
        Swish(c, 0.0, 0.34, 350, 2600, 0.9, 0.65, 11);
        Bell(c, 0.22, 91, 0.10, 0.35);
        AddReverb(s, 0.18, 0.7);
    });
    add("mUISwitchOut", 0.42, [](Signal& s) {
        Canvas c{s};
        Swish(c, 0.0, 0.34, 2600, 350, 0.9, 0.35, 12);
        AddReverb(s, 0.15, 0.7);
    });

    // Pieces.
    add("mPlaceBlock", 0.26, [](Signal& s) {
        Canvas c{s};
        Thump(c, 0.0, 300, 150, 0.045, 0.9);
        Marimba(c, 0.0, 72, 0.30, 0.35);
        Swish(c, 0.0, 0.03, 2500, 1200, 0.25, 0.2, 21);
        AddReverb(s, 0.10, 0.6);
    });
    add("mBackBlock", 0.32, [](Signal& s) {
        Canvas c{s};
        Swish(c, 0.0, 0.16, 1800, 500, 0.45, 0.4, 22);
        Thump(c, 0.10, 220, 120, 0.04, 0.55);
        Marimba(c, 0.10, 67, 0.25, 0.35);
        AddReverb(s, 0.10, 0.6);
    });
    add("mRotate", 0.24, [](Signal& s) {
        Canvas c{s};
        Swish(c, 0.0, 0.13, 1100, 3200, 0.55, 0.55, 23);
        Marimba(c, 0.08, 84, 0.28, 0.25);
        AddReverb(s, 0.12, 0.6);
    });

    // Clears: one clip per strike rung, rising through the pentatonic ladder and getting
    // brighter as the strike grows, and a sparkling arpeggio for several lines at once.
    for (int rung = 0; rung < 8; ++rung) {
        add("mCombos" + std::to_string(rung), 0.70, [rung](Signal& s) {
            Canvas c{s};
            double note = kStrikeNotes[rung];
            Marimba(c, 0.0, note, 0.60, 0.8);
            Bell(c, 0.0, note + 12, 0.16 + 0.025 * rung, 0.6);
            if (rung >= 3) Bell(c, 0.05, note + 24, 0.05 + 0.01 * rung, 0.4);
            AddEcho(s, 0.11, 0.25, 0.18);
            AddReverb(s, 0.22, 0.75);
        });
    }
    add("mCombo", 1.20, [](Signal& s) {
        Canvas c{s};
        const double notes[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            Marimba(c, 0.055 * i, notes[i], 0.40, 0.8);
            Bell(c, 0.055 * i, notes[i] + 12, 0.14, 0.7);
        }
        Bell(c, 0.30, 96, 0.08, 0.8);
        Swish(c, 0.0, 0.35, 2000, 7000, 0.10, 0.3, 31);
        AddEcho(s, 0.12, 0.3, 0.2);
        AddReverb(s, 0.28, 0.8);
    });

    // Round ends.
    add("mGameOver", 2.20, [](Signal& s) {
        Canvas c{s};
        const double notes[] = {67, 64, 62, 60};
        for (int i = 0; i < 4; ++i) Marimba(c, 0.26 * i, notes[i], 0.50, 1.1);
        Pad(c, 0.78, 48, 0.6, 0.22, 0.25, 0.8);
        Pad(c, 0.78, 55, 0.6, 0.18, 0.25, 0.8);
        Pad(c, 0.78, 64, 0.6, 0.14, 0.25, 0.8);
        AddReverb(s, 0.30, 0.82);
    });
    add("mDailyChallengeWin", 2.40, [](Signal& s) {
        Canvas c{s};
        const double notes[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            Marimba(c, 0.10 * i, notes[i], 0.45, 0.9);
            Bell(c, 0.10 * i, notes[i] + 12, 0.10, 0.6);
        }
        for (double n : {60.0, 64.0, 67.0, 72.0}) Pad(c, 0.45, n, 0.9, 0.12, 0.12, 0.9);
        Bell(c, 0.55, 91, 0.10, 0.9);
        Bell(c, 0.65, 96, 0.08, 0.9);
        Bell(c, 0.75, 100, 0.06, 0.9);
        AddEcho(s, 0.13, 0.3, 0.15);
        AddReverb(s, 0.30, 0.82);
    });
    add("mGetTrophy", 2.20, [](Signal& s) {
        Canvas c{s};
        const double notes[] = {67, 72, 76, 79, 84};
        for (int i = 0; i < 5; ++i) Marimba(c, 0.09 * i, notes[i], 0.45, 0.9);
        for (double n : {55.0, 60.0, 64.0, 67.0}) Pad(c, 0.40, n, 0.8, 0.12, 0.10, 0.9);
        Bell(c, 0.40, 96, 0.12, 1.0);
        Bell(c, 0.52, 100, 0.08, 1.0);
        AddEcho(s, 0.13, 0.3, 0.15);
        AddReverb(s, 0.30, 0.82);
    });
    add("mRankUp", 1.10, [](Signal& s) {
        Canvas c{s};
        const double notes[] = {74, 79, 81, 86};
        for (int i = 0; i < 4; ++i) {
            Marimba(c, 0.07 * i, notes[i], 0.45, 0.8);
            Bell(c, 0.07 * i, notes[i] + 12, 0.10, 0.6);
        }
        AddReverb(s, 0.25, 0.78);
    });

    // Rewards and props.
    add("mDailyCollectItem", 0.55, [](Signal& s) {
        Canvas c{s};
        Bell(c, 0.00, 81, 0.35, 0.5);
        Bell(c, 0.07, 88, 0.40, 0.6);
        Marimba(c, 0.07, 76, 0.25, 0.5);
        Bell(c, 0.12, 108, 0.04, 0.3);
        AddEcho(s, 0.09, 0.25, 0.15);
        AddReverb(s, 0.20, 0.72);
    });
    add("mGiftBoxOpen", 1.40, [](Signal& s) {
        Canvas c{s};
        Swish(c, 0.0, 0.38, 400, 4500, 0.35, 0.85, 41);
        const double notes[] = {84, 86, 88, 91, 93, 96};
        for (int i = 0; i < 6; ++i) Bell(c, 0.30 + 0.05 * i, notes[i], 0.22, 0.8);
        Marimba(c, 0.30, 72, 0.40, 1.0);
        Marimba(c, 0.30, 76, 0.30, 1.0);
        AddEcho(s, 0.12, 0.3, 0.18);
        AddReverb(s, 0.28, 0.8);
    });
    add("mGetProp", 0.80, [](Signal& s) {
        Canvas c{s};
        Marimba(c, 0.00, 76, 0.45, 0.7);
        Marimba(c, 0.08, 79, 0.45, 0.7);
        Marimba(c, 0.16, 84, 0.50, 0.8);
        Bell(c, 0.16, 96, 0.12, 0.6);
        AddReverb(s, 0.22, 0.75);
    });
    add("mRefresh", 0.62, [](Signal& s) {
        Canvas c{s};
        const double notes[] = {76, 79, 81, 84};
        for (int i = 0; i < 4; ++i) Marimba(c, 0.05 * i, notes[i], 0.30, 0.3);
        Swish(c, 0.0, 0.30, 600, 3800, 0.40, 0.7, 51);
        Bell(c, 0.24, 96, 0.08, 0.5);
        AddReverb(s, 0.18, 0.7);
    });
    add("mScoreUpdate", 0.10, [](Signal& s) {
        Canvas c{s};
        Marimba(c, 0.0, 96, 0.5, 0.2);
    });

    add("mBGM", 24.0, nullptr);  // RenderMusic
    return clips;
}

// Background loop: 8 bars at 80 beats a minute (24 s), soft pads under a sparse marimba tune and
// a quiet arpeggio. The last bar's pad rings on into the first like every other bar: every tail
// that runs past the end is folded back onto the beginning, so the signal is exactly periodic and
// the loop plays on without a pause or a click at the seam.
void RenderMusic(Signal& s) {
    Canvas c{s, true};
    const double beat = 0.75, bar = 4 * beat;
    struct Chord {
        double bass;
        double pad[4];
    };
    const Chord chords[8] = {
        {48, {60, 64, 67, 74}},  // C add9
        {45, {57, 60, 64, 67}},  // Am7
        {41, {57, 60, 64, 65}},  // Fmaj7
        {43, {55, 59, 62, 64}},  // G6
        {48, {60, 64, 67, 72}},  // C
        {40, {55, 59, 62, 64}},  // Em7
        {41, {57, 60, 64, 69}},  // Fmaj7 (A on top)
        {43, {55, 62, 64, 67}},  // G6sus, resolving into the loop's first bar
    };
    for (int b = 0; b < 8; ++b) {
        double t = b * bar;
        for (double n : chords[b].pad) Pad(c, t, n, bar - 0.3, 0.085, 0.9, 1.1);
        Bass(c, t, chords[b].bass, 2.9, 0.30);
    }

    // Melody: (beat within the tune, note).
    const std::pair<double, double> tune[] = {
        {0, 76}, {1, 79}, {1.5, 81}, {2.5, 79},           // bar 1
        {4, 76}, {5, 72}, {6, 74}, {7, 76},               // bar 2
        {8, 81}, {9, 79}, {10, 76}, {11, 74},             // bar 3
        {12, 74}, {13, 79}, {14, 74},                     // bar 4
        {16, 84}, {17, 81}, {17.5, 79}, {18, 76}, {19, 79},  // bar 5
        {20, 76}, {21, 79}, {22, 81}, {23, 79},           // bar 6
        {24, 81}, {24.5, 84}, {25.5, 81}, {26, 79}, {27, 76},  // bar 7
        {28, 74}, {29, 79}, {29.5, 76},                   // bar 8
    };
    for (const auto& [at, note] : tune) Marimba(c, at * beat, note, 0.32, 0.9);

    // Quiet eighth-note arpeggio of the chord tones, an octave under the tune.
    for (int b = 0; b < 8; ++b) {
        int steps = b == 7 ? 4 : 8;
        for (int i = 0; i < steps; ++i) {
            const double* pad = chords[b].pad;
            static const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
            Marimba(c, b * bar + i * beat * 0.5, pad[order[i]] + 12, 0.09, 0.5);
        }
    }
    // No fade at the ends: the folded tails already make the last sample run into the first.
    AddLoopReverb(s, 0.32, 0.84);
}

bool WriteWav(const fs::path& path, const Signal& s, std::string& error) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        long v = std::lround(static_cast<double>(s[i]) * 32767.0);
        pcm[i] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
    }
    auto u32 = [](std::ofstream& o, uint32_t v) {
        const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        o.write(b, 4);
    };
    auto u16 = [](std::ofstream& o, uint16_t v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8)};
        o.write(b, 2);
    };
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream o(temp, std::ios::binary);
        if (!o) {
            error = "cannot write " + temp.string();
            return false;
        }
        uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
        o.write("RIFF", 4);
        u32(o, 36 + dataBytes);
        o.write("WAVEfmt ", 8);
        u32(o, 16);
        u16(o, 1);  // PCM
        u16(o, 1);  // mono
        u32(o, kRate);
        u32(o, kRate * 2);
        u16(o, 2);
        u16(o, 16);
        o.write("data", 4);
        u32(o, dataBytes);
        for (int16_t v : pcm) u16(o, static_cast<uint16_t>(v));
        if (!o) {
            error = "write failed: " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename to " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxsynth OUT_DIR | --list\n");
        return 1;
    }
    std::string arg = argv[1];
    auto clips = Clips();
    if (arg == "--list") {
        for (const auto& clip : clips) {
            std::printf("%s\n", clip.name.c_str());
            for (const auto& file : clip.alsoAs) std::printf("%s\n", file.c_str());
        }
        return 0;
    }
    fs::path dir = arg;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder belongs to this tool: a clip that was renamed or dropped must not linger there
    // and be picked up by name.
    std::vector<std::string> wanted;
    for (const auto& clip : clips) {
        wanted.push_back(clip.name + ".wav");
        for (const auto& file : clip.alsoAs) wanted.push_back(file + ".wav");
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".wav" && std::find(wanted.begin(), wanted.end(), file) == wanted.end())
            fs::remove(entry.path(), ec);
    }
    for (const auto& clip : clips) {
        Signal s(Samples(clip.seconds), 0.f);
        if (clip.name == "mBGM") {
            RenderMusic(s);
        } else {
            clip.render(s);
            FadeEdges(s, 0.001, std::min(0.03, clip.seconds * 0.25));
        }
        Normalise(s);
        std::vector<std::string> files = clip.alsoAs;
        files.insert(files.begin(), clip.name);
        for (const auto& file : files) {
            std::string error;
            if (!WriteWav(dir / (file + ".wav"), s, error)) {
                std::fprintf(stderr, "sfxsynth: %s\n", error.c_str());
                return 1;
            }
        }
    }
    return 0;
}
