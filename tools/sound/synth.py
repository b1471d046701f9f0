"""Synthesiser of the lesson's background music and sound effects (Python standard library only).

The music is a cheerful piece in C major at 120 beats per minute: 24 bars of 4/4, exactly 48 s,
a beat being exactly 22050 samples at 44.1 kHz. It is rendered on a circular buffer: whatever a
note would ring past the end of the loop is added to its beginning, so the last sample leads into
the first one without a step and the loop joins seamlessly. The last bar is a G7 that resolves
into the C of the first. Everything is deterministic (fixed noise seeds).
"""

import array
import math
import random
import sys
import wave

RATE = 44100
BPM = 120
BEAT = RATE * 60 // BPM  # 22050 samples
BAR = 4 * BEAT
BARS = 24

# Chords per bar (root, chord tones as MIDI numbers in the ukulele range).
CHORDS = {
    "C": (48, [60, 64, 67]),
    "G": (43, [59, 62, 67]),
    "G7": (43, [59, 62, 65]),
    "Am": (45, [60, 64, 69]),
    "F": (41, [60, 65, 69]),
    "Em": (40, [59, 64, 67]),
    "Dm": (38, [62, 65, 69]),
}

PROGRESSION = (
    ["C", "G", "Am", "F", "C", "G", ("F", "G"), "C"]
    + ["F", "G", "Em", "Am", "Dm", "G", "C", "G7"]
    + ["C", "G", "Am", "F", "C", "G", "F", "G7"]
)

# Melody per bar: (start beat, length in beats, MIDI note).
_A = [
    [(0, 1, 76), (1, 1, 79), (2, 2, 84)],
    [(0, 1, 83), (1, 0.5, 81), (1.5, 0.5, 79), (2, 2, 74)],
    [(0, 1, 84), (1, 0.5, 83), (1.5, 0.5, 81), (2, 2, 76)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 79), (3, 1, 77)],
    [(0, 1, 76), (1, 1, 79), (2, 1, 84), (3, 1, 88)],
    [(0, 1, 86), (1, 0.5, 83), (1.5, 0.5, 79), (2, 2, 74)],
]
_B = [
    [(0, 0.5, 81), (0.5, 0.5, 81), (1, 1, 84), (2, 1, 81), (3, 1, 77)],
    [(0, 0.5, 83), (0.5, 0.5, 83), (1, 1, 86), (2, 1, 83), (3, 1, 79)],
    [(0, 1, 79), (1, 1, 83), (2, 2, 88)],
    [(0, 1, 88), (1, 0.5, 86), (1.5, 0.5, 84), (2, 2, 81)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 86), (3, 1, 84)],
    [(0, 1, 83), (1, 1, 86), (2, 2, 79)],
    [(0, 0.5, 76), (0.5, 0.5, 79), (1, 1, 84), (2, 1, 88), (3, 1, 84)],
    [(0, 2, 86), (2, 1, 83), (3, 1, 79)],
]
MELODY = (
    _A + [[(0, 1, 81), (1, 1, 77), (2, 1, 83), (3, 1, 86)], [(0, 3, 84)]]
    + _B
    + _A + [[(0, 1, 81), (1, 1, 84), (2, 1, 81), (3, 1, 77)],
            [(0, 1, 79), (1, 1, 77), (2, 1, 74), (3, 1, 71)]]
)


def hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Loop:
    """A stereo circular mix buffer of a whole number of bars."""

    def __init__(self, length):
        self.length = length
        self.left = [0.0] * length
        self.right = [0.0] * length

    def add(self, start, samples, gain, pan=0.0):
        """Adds mono samples at `start`, wrapping past the end; pan -1 (left) to 1 (right)."""
        gl = gain * math.sqrt((1.0 - pan) / 2.0)
        gr = gain * math.sqrt((1.0 + pan) / 2.0)
        n = self.length
        left, right = self.left, self.right
        for k, v in enumerate(samples):
            i = (start + k) % n
            left[i] += v * gl
            right[i] += v * gr


def marimba(freq, seconds):
    """A soft mallet tone: fundamental and a quickly fading fourth partial."""
    n = int(seconds * RATE)
    out = []
    w1 = 2 * math.pi * freq / RATE
    w4 = 4 * w1
    attack = int(0.004 * RATE)
    for k in range(n):
        t = k / RATE
        a = min(1.0, k / attack)
        out.append(a * (math.sin(w1 * k) * math.exp(-3.2 * t) + 0.25 * math.sin(w4 * k) * math.exp(-14.0 * t)))
    return out


def pluck(freq, seconds, seed):
    """A nylon-string pluck (Karplus-Strong) with a soft, slightly damped tone."""
    rnd = random.Random(seed)
    period = max(2, int(round(RATE / freq)))
    buf = [rnd.uniform(-1.0, 1.0) for _ in range(period)]
    # Pre-smooth the excitation for a mellower attack.
    buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    n = int(seconds * RATE)
    out = []
    idx = 0
    fade = int(0.03 * RATE)
    for k in range(n):
        v = buf[idx]
        nxt = buf[(idx + 1) % period]
        buf[idx] = 0.996 * 0.5 * (v + nxt)
        idx = (idx + 1) % period
        tail = min(1.0, (n - k) / fade)
        out.append(v * tail)
    return out


def bass(freq, seconds):
    """A round bass note: sine with a little second harmonic and a short release."""
    n = int(seconds * RATE)
    w = 2 * math.pi * freq / RATE
    attack = int(0.006 * RATE)
    release = int(0.04 * RATE)
    out = []
    for k in range(n):
        env = min(1.0, k / attack, (n - k) / release) * math.exp(-1.5 * k / RATE)
        out.append(env * (math.sin(w * k) + 0.2 * math.sin(2 * w * k)))
    return out


def kick(seconds=0.18):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for k in range(n):
        t = k / RATE
        f = 50.0 + 90.0 * math.exp(-t * 35.0)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-t * 18.0) * min(1.0, k / 40))
    return out


def noise_burst(seconds, decay, seed, smooth):
    """Decaying noise; `smooth` (0..1) low-passes it, 0 leaves it bright."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    lp = 0.0
    prev = 0.0
    for k in range(n):
        x = rnd.uniform(-1.0, 1.0)
        lp = smooth * lp + (1.0 - smooth) * x
        hp = lp - prev  # remove the low end so it stays airy
        prev = lp
        out.append(hp * math.exp(-k / RATE * decay) * min(1.0, k / 20))
    return out


def render_music():
    """The whole loop as (left, right) float lists at RATE."""
    loop = Loop(BARS * BAR)
    pluck_seed = 1
    for bar, chord in enumerate(PROGRESSION):
        start = bar * BAR
        halves = chord if isinstance(chord, tuple) else (chord, chord)
        for half, name in enumerate(halves):
            root, tones = CHORDS[name]
            base = start + half * 2 * BEAT
            # Bass: the root on the beat and again on the "and" of the next beat.
            loop.add(base, bass(hz(root), 0.7), 0.55)
            loop.add(base + 3 * BEAT // 2, bass(hz(root), 0.22), 0.4)
            # Chord plucks on the off-beats, a gentle strum from low to high.
            for off in (BEAT // 2, 3 * BEAT // 2):
                for j, tone in enumerate(tones):
                    loop.add(base + off + j * 180, pluck(hz(tone), 0.35, pluck_seed), 0.16, pan=0.35)
                    pluck_seed += 1
        # Drums: kick on 1 and 3, a soft snare on 2 and 4, a shaker on every eighth.
        for beat in range(4):
            pos = start + beat * BEAT
            if beat % 2 == 0:
                loop.add(pos, kick(), 0.55)
            else:
                loop.add(pos, noise_burst(0.16, 22.0, 1000 + bar * 4 + beat, 0.55), 0.22, pan=-0.1)
        for eighth in range(8):
            loop.add(start + eighth * BEAT // 2, noise_burst(0.05, 70.0, 5000 + bar * 8 + eighth, 0.1),
                     0.05 if eighth % 2 == 0 else 0.08, pan=-0.35)
        for beat, length, note in MELODY[bar]:
            loop.add(start + int(beat * BEAT), marimba(hz(note), length * 0.5 + 0.45), 0.5, pan=0.05)
    return loop.left, loop.right


def click():
    """A short, soft wooden tick: about 60 ms."""
    n = int(0.06 * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        a = min(1.0, k / 30)
        out.append(a * (math.sin(2 * math.pi * 1400 * t) * math.exp(-t * 90.0)
                        + 0.35 * math.sin(2 * math.pi * 2800 * t) * math.exp(-t * 140.0))
                   * min(1.0, (n - k) / 60))
    return out


def chime():
    """A bright rising chime, C6 E6 G6 C7 struck in quick succession: about 0.8 s."""
    n = int(0.8 * RATE)
    out = [0.0] * n
    for i, note in enumerate((84, 88, 91, 96)):
        start = int(i * 0.07 * RATE)
        f = hz(note)
        for k in range(n - start):
            t = k / RATE
            a = min(1.0, k / 60)
            v = (math.sin(2 * math.pi * f * t) * math.exp(-t * 5.0)
                 + 0.4 * math.sin(2 * math.pi * 2.0 * f * t) * math.exp(-t * 9.0)
                 + 0.15 * math.sin(2 * math.pi * 3.01 * f * t) * math.exp(-t * 14.0))
            out[start + k] += a * v
    release = int(0.05 * RATE)
    for k in range(release):
        out[n - 1 - k] *= k / release
    return out


def normalise(channels, peak_db):
    peak = max(max(abs(v) for v in ch) for ch in channels)
    gain = 10 ** (peak_db / 20.0) / peak if peak > 0 else 1.0
    return [[v * gain for v in ch] for ch in channels]


def write_wav(path, channels):
    """Writes 16-bit PCM at RATE with one or two channels."""
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = array.array("h")
        for frame in zip(*channels):
            frames.extend(max(-32767, min(32767, int(round(v * 32767)))) for v in frame)
        if sys.byteorder == "big":
            frames.byteswap()
        w.writeframes(frames.tobytes())
