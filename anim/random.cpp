#include "anim/random.h"

namespace {

constexpr int kWords = 31;
constexpr int kSeparation = 3;  // the feedback taps are this many words apart
constexpr int kDropped = 10 * kWords;

struct Generator {
    uint32_t words[kWords];
    int front;  // the word that takes the sum, and the output
    int rear;

    uint32_t Next() {
        words[front] += words[rear];
        const uint32_t result = words[front] >> 1;
        front = (front + 1) % kWords;
        rear = (rear + 1) % kWords;
        return result;
    }

    void Seed(uint32_t seed) {
        // The fill runs on signed 32-bit words, a seed above 2^31 as a
        // negative one (Schrage's form of the product, without overflow).
        int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
        words[0] = static_cast<uint32_t>(word);
        for (int i = 1; i < kWords; ++i) {
            const int32_t hi = word / 127773;
            const int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            words[i] = static_cast<uint32_t>(word);
        }
        front = kSeparation;
        rear = 0;
        for (int i = 0; i < kDropped; ++i) Next();
    }
};

Generator& generator() {
    // Unseeded, the sequence is the one seed 1 gives, as the C library's is.
    static Generator instance = [] {
        Generator g{};
        g.Seed(1);
        return g;
    }();
    return instance;
}

}  // namespace

void SeedRandom(uint32_t seed) {
    generator().Seed(seed);
}

int32_t Random() {
    return static_cast<int32_t>(generator().Next());
}
