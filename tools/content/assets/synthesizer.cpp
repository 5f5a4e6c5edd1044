/*
 * Renders a sound recipe into 16-bit stereo samples. `Synthesize` first reads all voices into
 * lists of notes timed in seconds, which also settles how long the sound is, because `Mix`
 * allocates its frames once. It then plays every note into the mix, adds the echo over the
 * finished sum and scales the result to the wanted peak. Each note has its own phase and filters,
 * while the noise generator is shared by the whole mix. That generator starts from its default
 * seed, so a recipe gives the same noise on each run.
 */
#include "tools/content/assets/synthesizer.h"

#include <algorithm>
#include <map>
#include <numbers>
#include <random>

#include "base/text.h"

namespace scorvex::content {
namespace {

using engine::Setting;
using engine::SoundClip;
using engine::Vec2;

constexpr double Rate = SoundClip::SampleRate;
constexpr double Turn = 2 * std::numbers::pi;
constexpr double MaxSeconds = 300;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// While a phrase is being read, `Start` counts from the phrase's beginning; in a `Voice` it counts
// from the beginning of the sound.
struct Note {
    double Start = 0;
    double Length = 0;
    double Pitch = 0;
};

/// One instrument and what it plays. Times are in seconds, pitches in hertz.
struct Voice {
    Wave Shape = Wave::Sine;
    std::vector<Note> Notes;
    /// Semitones by which each note moves over its length.
    double Slide = 0;
    /// Rate and depth in semitones.
    Vec2 Vibrato;
    double Attack = 0;
    /// The time in which a note dies away to a hundredth; 0 for one that holds its level.
    double Decay = 0;
    double Release = 0;
    /// The cut-off at the start and at the end of each note; 0 for none.
    Vec2 LowPass;
    Vec2 HighPass;
    double Volume = 1;
    double Pan = 0;
};

std::size_t ToFrames(double seconds) { return static_cast<std::size_t>(std::llround(seconds * Rate)); }

// The fallback has to lie within the range itself: the failure is reported on the key's own
// setting, which a missing key does not have.
double Within(const Setting& holder, std::string_view key, float fallback, float min, float max) {
    const float value = holder.FloatOr(key, fallback);
    if (value < min || value > max) holder.Require(key).Fail(fmt::format("expected a number from {} to {}", min, max));
    return value;
}

Vec2 PairOr(const Setting& holder, std::string_view key) {
    const Setting* pair = holder.Find(key);
    const Vec2 value = pair ? pair->AsVec2() : Vec2{};
    // `pair` may be null here, but the value is then zero and passes, so the pointer is only used
    // when the key exists.
    if (std::min(value.X, value.Y) < 0 || std::max(value.X, value.Y) > Rate / 2) pair->Fail("it is out of range");
    return value;
}

/// Hertz, or a note such as A4, F#3 or Bb2.
double ReadPitch(const Setting& setting) {
    std::string_view text = setting.AsText();
    // A letter's position in the string is its semitone above C: C is 0, E 4, F 5, A 9 and B 11,
    // with spaces for the black keys. Text that starts with a space is kept out, as it would match
    // one of those gaps.
    const std::size_t semitone =
        text.empty() || text[0] == ' ' ? text.npos : std::string_view("C D EF G A B").find(text[0]);
    double pitch = 0;
    if (semitone == text.npos) {
        pitch = setting.AsFloat();
    } else {
        text.remove_prefix(1);
        const int accidental = text.starts_with('#') ? 1 : text.starts_with('b') ? -1 : 0;
        const double octave = setting.WithText(std::string(text.substr(accidental != 0))).AsFloat();
        // Counts octaves away from A4, whose semitone is 9. F#3 has semitone 5 + 1, giving 3 - 4 +
        // (6 - 9) / 12 = -1.25 octaves and about 185 Hz.
        pitch = 440 * std::exp2(octave - 4 + (static_cast<double>(semitone) + accidental - 9) / 12);
    }
    // Written as a negated range so that a value that is not a number fails as well.
    if (!(pitch > 0 && pitch <= Rate / 2)) setting.Fail("the pitch is out of range");
    return pitch;
}

/// A tune is a row of steps: a pitch, a chord joined by "+", "-" to hold, or "." to rest. "|" is only for the eye.
/// Returns its length.
double ReadTune(const Setting& tune, double step, std::vector<Note>& notes) {
    double time = 0;
    // How many notes at the end of the list belong to the latest step. "-" lengthens just those,
    // and after a rest there are none, so "-" then prolongs the silence. With a step of 0.5,
    // "C4+E4 - . G4" gives two notes of 1 second at 0 and one at 1.5, and returns 2.
    std::size_t sounding = 0;
    for (const std::string& word : SplitAny(tune.AsText(), " \n|", SplitOptions::RemoveEmptyEntries)) {
        if (word == "-") {
            for (Note& note : std::span(notes).last(sounding)) note.Length += step;
        } else {
            const std::vector<std::string> chord = word == "." ? std::vector<std::string>() : Split(word, '+');
            for (const std::string& pitch : chord) notes.push_back({time, step, ReadPitch(tune.WithText(pitch))});
            sounding = chord.size();
        }
        time += step;
    }
    return time;
}

std::vector<Note> ReadNotes(const Setting& setting, double beat) {
    std::vector<Note> phrase;
    // With a tune this is the length of one step, otherwise that of the single note. The lower
    // limit keeps note lengths above zero, and `Play` divides by them.
    double phraseLength = Within(setting, "length", 1, 0.001f, MaxSeconds) * beat;
    if (const Setting* tune = setting.Find("notes")) {
        phraseLength = ReadTune(*tune, phraseLength, phrase);
    } else {
        phrase.push_back({0, phraseLength, setting.Find("pitch") ? ReadPitch(setting.Require("pitch")) : 440});
    }

    const double start = Within(setting, "at", 0, 0, 10'000) * beat;
    const auto repeat = static_cast<int>(Within(setting, "repeat", 1, 1, 10'000));
    // Checked before the phrase is copied, so the limit also bounds the span that the repeats can
    // fill.
    if (start + phraseLength * repeat > MaxSeconds) setting.Fail("the sound is too long");
    std::vector<Note> notes;
    for (int round = 0; round < repeat; ++round) {
        for (Note note : phrase) notes.push_back({start + round * phraseLength + note.Start, note.Length, note.Pitch});
    }
    return notes;
}

// `at` and `length` are in beats and follow the tempo, whereas attack, decay and release are in
// seconds and do not.
Voice ReadVoice(const Setting& setting, double beat) {
    static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                   {"triangle", Wave::Triangle},
                                                   {"square", Wave::Square},
                                                   {"saw", Wave::Saw},
                                                   {"noise", Wave::Noise}};
    setting.AllowOnly({"wave", "pitch", "notes", "length", "at", "repeat", "slide", "vibrato", "attack", "decay",
                       "release", "lowpass", "highpass", "volume", "pan"});
    const auto wave = waves.find(setting.TextOr("wave", "sine"));
    if (wave == waves.end()) setting.Require("wave").Fail("expected sine, triangle, square, saw or noise");
    return {.Shape = wave->second,
            .Notes = ReadNotes(setting, beat),
            .Slide = Within(setting, "slide", 0, -96, 96),
            .Vibrato = PairOr(setting, "vibrato"),
            .Attack = Within(setting, "attack", 0.003f, 0, 60),
            .Decay = Within(setting, "decay", 0, 0, 60),
            .Release = Within(setting, "release", 0.02f, 0, 60),
            .LowPass = PairOr(setting, "lowpass"),
            .HighPass = PairOr(setting, "highpass"),
            .Volume = Within(setting, "volume", 1, 0, 100),
            .Pan = Within(setting, "pan", 0, -1, 1)};
}

/// A falling edge, rounded over one sample on either side so that high notes do not alias.
double SmoothSaw(double phase, double step) {
    // `phase` runs from 0 to 1 and `step` is its advance per sample, which must be above zero.
    // Only the samples within one step of the jump are bent: with a step of 0.1, phase 0.95 gives
    // 0.9 - 0.25 = 0.65 and phase 0.05 gives -0.65, so the two sides meet at 0.
    const double after = std::max(1 - phase / step, 0.0);
    const double before = std::max(1 - (1 - phase) / step, 0.0);
    return 2 * phase - 1 + after * after - before * before;
}

/// Two poles in a row, with a cut-off that glides over the note.
class LowPassFilter {
public:
    double Next(double input, Vec2 cutOff, double progress) {
        // The glide is fast at first and slows towards the end: halfway through the note it has
        // covered 0.5 * 1.5 = 0.75 of the way, so from 2000 to 400 Hz it stands at 800.
        const double hertz = std::lerp(double{cutOff.X}, double{cutOff.Y}, progress * (2 - progress));
        const double share = 1 - std::exp(-Turn * hertz / Rate);
        first_ += share * (input - first_);
        return second_ += share * (first_ - second_);
    }

private:
    double first_ = 0;
    double second_ = 0;
};

/// The stereo sum of all notes. In a loop, what rings past the end comes round to the start.
class Mix {
public:
    Mix(double seconds, bool loops) : frames_(ToFrames(seconds)), loops_(loops) {}

    void Play(const Voice& voice, const Note& note) {
        const std::size_t start = ToFrames(note.Start);
        LowPassFilter lowPass;
        LowPassFilter highPass;
        double phase = 0;
        for (std::size_t i = 0, count = ToFrames(note.Length + voice.Release); i < count; ++i) {
            const double time = static_cast<double>(i) / Rate;
            // Held at 1 during the release, so the slide and the filters stay at their final
            // values while the note fades.
            const double progress = std::min(time / note.Length, 1.0);
            const double bend = voice.Slide * progress + voice.Vibrato.Y * std::sin(Turn * voice.Vibrato.X * time);
            // The bend is in semitones, so a slide of 12 takes 440 Hz to 880. The upper limit is
            // half a cycle per sample, the highest pitch that samples can carry, and the lower one
            // keeps `SmoothSaw` from dividing by zero.
            const double step = std::clamp(note.Pitch * std::exp2(bend / 12) / Rate, 1e-9, 0.5);

            double sample = Oscillate(voice.Shape, phase, step);
            if (voice.LowPass != Vec2{}) sample = lowPass.Next(sample, voice.LowPass, progress);
            // The high-pass is what remains once the low frequencies are taken away, so it reuses
            // the low-pass filter with a state of its own.
            if (voice.HighPass != Vec2{}) sample -= highPass.Next(sample, voice.HighPass, progress);
            sample *= voice.Volume * Envelope(voice, note, time);
            // Panning only lowers the far side: 0.5 gives the left half its level and leaves the
            // right as it is, and the centre has both in full.
            Add(start + i, {static_cast<float>(sample * std::min(1 - voice.Pan, 1.0)),
                            static_cast<float>(sample * std::min(1 + voice.Pan, 1.0))});
            // The phase is accumulated and not worked out from the time, so that a changing pitch
            // bends the wave without a jump.
            phase = std::fmod(phase + step, 1.0);
        }
    }

    /// Each repeat comes from the other side.
    void AddEcho(double delay, double feedback) {
        // A copy of the dry mix, needed because `Add` changes `frames_` during the loop. It
        // follows that all notes must have been played before the echo is added.
        std::vector<Vec2> repeat = frames_;
        for (int round = 1; round <= EchoCount(feedback); ++round) {
            const std::size_t offset = ToFrames(delay * round);
            for (std::size_t i = 0; i < repeat.size(); ++i) {
                repeat[i] = Vec2{repeat[i].Y, repeat[i].X} * static_cast<float>(feedback);
                Add(i + offset, repeat[i]);
            }
        }
    }

    static int EchoCount(double feedback) {
        // The number of repeats until the level is down to a hundredth: for 0.5 it is log(0.01) /
        // log(0.5) = 6.64, so 7. The feedback has to stay below 1, where the logarithm would reach
        // zero; `Synthesize` allows at most 0.9.
        return feedback > 0 ? static_cast<int>(std::ceil(std::log(0.01) / std::log(feedback))) : 0;
    }

    SoundClip Finish(double peak) const {
        constexpr float FadeFrames = 128;  // a sound that is cut short ends without a click
        // Not zero, so that a silent mix does not divide by zero below.
        float loudest = 1e-6f;
        for (const Vec2 frame : frames_) loudest = std::max({loudest, std::abs(frame.X), std::abs(frame.Y)});

        SoundClip clip;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            // The last frame comes out as 0. A loop is not faded, since its end has to run on into
            // its start.
            const float fade = loops_ ? 1 : std::min(static_cast<float>(frames_.size() - 1 - i) / FadeFrames, 1.0f);
            // The loudest sample lands on `peak` of the full 16-bit range, about 22937 for 0.7.
            // Voice volumes therefore set only the balance between voices, not the final loudness.
            const Vec2 frame = frames_[i] * static_cast<float>(fade * peak * 32767 / loudest);
            clip.Samples.push_back(static_cast<std::int16_t>(std::lround(frame.X)));
            clip.Samples.push_back(static_cast<std::int16_t>(std::lround(frame.Y)));
        }
        return clip;
    }

private:
    static double Envelope(const Voice& voice, const Note& note, double time) {
        const double rise = time < voice.Attack ? time / voice.Attack : 1;
        // A decay of 0.5 leaves a tenth of the level 0.25 seconds after the attack and a hundredth
        // after 0.5.
        const double fall = voice.Decay > 0 ? std::pow(0.01, std::max(time - voice.Attack, 0.0) / voice.Decay) : 1;
        // A release of 0 is never divided by: `Play` rounds the frame count to the nearest, so its
        // last frame still lies before the note's end.
        return rise * fall * (time > note.Length ? 1 - (time - note.Length) / voice.Release : 1);
    }

    double Oscillate(Wave shape, double phase, double step) {
        switch (shape) {
            case Wave::Sine: return std::sin(Turn * phase);
            // Shifted by a quarter turn so that it starts at 0 like the sine, with its peak at
            // phase 0.25 and its low at 0.75.
            case Wave::Triangle: return 1 - 4 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
            // Two saws half a turn apart cancel each other's slope: at phase 0.25 this is 0.5 +
            // 0.5 = 1, at 0.75 it is -1.
            case Wave::Square: return SmoothSaw(std::fmod(phase + 0.5, 1.0), step) - SmoothSaw(phase, step);
            case Wave::Saw: return SmoothSaw(phase, step);
            case Wave::Noise: return static_cast<double>(noise_()) / (std::mt19937::max() / 2.0) - 1;
        }
        return 0;
    }

    void Add(std::size_t index, Vec2 frame) {
        // Past the end, a loop wraps the frame round and any other sound drops it. The modulo
        // needs at least one frame.
        if (loops_ || index < frames_.size()) frames_[index % frames_.size()] += frame;
    }

    std::vector<Vec2> frames_;
    bool loops_;
    // Every noise note draws from the same sequence, so the order in which notes are played
    // affects their samples.
    std::mt19937 noise_;
};

}  // namespace

SoundClip Synthesize(const Setting& recipe) {
    recipe.AllowOnly({"voices", "tempo", "length", "loop", "echo", "volume"});
    const double beat = 60 / Within(recipe, "tempo", 60, 10, 1000);
    const bool loops = recipe.BoolOr("loop", false);
    const Vec2 echo = PairOr(recipe, "echo");
    if (echo.Y > 0.9f) recipe.Require("echo").Fail("expected [delay, feedback], with a feedback of at most 0.9");

    std::vector<Voice> voices;
    double end = 0;
    for (const Setting& setting : recipe.Require("voices").Items()) {
        // The reference holds only until the next `emplace_back`, which may move the voices.
        const Voice& voice = voices.emplace_back(ReadVoice(setting, beat));
        // Room for the release and all echoes. With a beat of 1 second, an echo of [0.5, 0.5] and
        // a release of 0.02, it is 0.02 + 0.5 * 7 = 3.52 seconds. A loop needs none, as its tail
        // wraps round.
        const double tail = loops ? 0 : voice.Release + echo.X * beat * Mix::EchoCount(echo.Y);
        for (const Note& note : voice.Notes) end = std::max(end, note.Start + note.Length + tail);
    }
    // A given length, in beats, replaces the computed end, so it can cut notes short or add
    // silence after them.
    if (recipe.Find("length")) end = recipe.Require("length").AsFloat() * beat;
    if (end < 0.001 || end > MaxSeconds) recipe.Fail("the sound is empty or too long");

    Mix mix(end, loops);
    for (const Voice& voice : voices) {
        for (const Note& note : voice.Notes) mix.Play(voice, note);
    }
    mix.AddEcho(echo.X * beat, echo.Y);
    return mix.Finish(Within(recipe, "volume", 0.7f, 0, 1));
}

}  // namespace scorvex::content
