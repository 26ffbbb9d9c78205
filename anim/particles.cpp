/*
 * Moves a wandering launch point and the particles that start from it, and draws each particle at
 * its new place. The client size, the emitter and the sine and cosine tables are shared globals.
 * InitTrigTables has to run before InitParticles, which takes the centre from the client size, and
 * both before StepParticle. Each StepParticle call also steps the emitter, so its pace grows with
 * the number of particles.
 */
#include "anim/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "anim/compositing.h"
#include "anim/random.h"

int32_t clientWidth;
int32_t clientHeight;
int32_t emitterX;
int32_t emitterY;
int16_t emitterDirection;
int16_t sinTable[kDirectionCount];
int16_t cosTable[kDirectionCount];

namespace {

// Two degrees with pi taken as 3.141592, the angle unit of the tables.
constexpr double kRadiansPerStep = 3.141592 / 90.0;
// The builtin behind std::bit_cast, which not every standard library has yet.
static_assert(__builtin_bit_cast(uint64_t, kRadiansPerStep) == 0x3FA1DF4663F11168);
// In tenths of a pixel, so a speed of 1 covers about one pixel a step.
constexpr double kTableAmplitude = 10.0;

constexpr int16_t kParticleTurn = -3;
constexpr int16_t kEmitterTurn = 3;
constexpr int16_t kSpeedIncrease = 2;
constexpr int16_t kLaunchSpeed = 1;

int16_t RandomDirection() {
    return static_cast<int16_t>(Random() % kDirectionCount);
}

// One correction is enough for turns this small: direction 1 turned by -3 gives -2, which becomes
// 178.
int16_t Turned(int16_t direction, int16_t turn) {
    int result = direction + turn;
    if (result < 0) result += kDirectionCount;
    if (result >= kDirectionCount) result -= kDirectionCount;
    return static_cast<int16_t>(result);
}

bool EmitterInside(int32_t x, int32_t y) {
    return x > 0 && x / 10 < clientWidth && y > 0 && y / 10 < clientHeight;
}

void StepEmitter() {
    int32_t x = emitterX + cosTable[emitterDirection];
    int32_t y = emitterY + sinTable[emitterDirection];
    if (EmitterInside(x, y)) {
        emitterX = x;
        emitterY = y;
    } else {
        // A rejected step leaves the position alone and only draws a new heading, so the emitter
        // stays within bounds.
        emitterDirection = RandomDirection();
    }
}

// A sprite standing wholly outside the area stays in flight; one more pixel
// out and it has left.
bool HasLeft(int32_t x, int32_t y) {
    return x < -kSpriteWidth || x > clientWidth || y < -kSpriteHeight || y > clientHeight;
}

void Launch(Particle& particle) {
    particle.posX = emitterX;
    particle.posY = emitterY;
    particle.speed = kLaunchSpeed;
    particle.direction = RandomDirection();
    emitterDirection = Turned(emitterDirection, kEmitterTurn);
}

void MoveParticle(Particle& particle) {
    particle.posX += cosTable[particle.direction] * particle.speed;
    particle.posY += sinTable[particle.direction] * particle.speed;
    particle.direction = Turned(particle.direction, kParticleTurn);
    // Speed runs 1, 3, 5 and so on while the heading turns 6 degrees a step, which widens the
    // spiral.
    particle.speed = static_cast<int16_t>(particle.speed + kSpeedIncrease);
}

// The bounding box of the sprite's rectangles before and after the step.
void MarkChanged(Particle& particle, int32_t x, int32_t y) {
    particle.dirtyLeft = static_cast<int16_t>(std::min<int32_t>(particle.lastX, x));
    // With lastX 100 and x 97, the box starts at 97 and is 3 + 102 = 105 wide.
    particle.dirtyWidth = static_cast<int16_t>(std::abs(x - particle.lastX) + kSpriteWidth);
    particle.dirtyTop = static_cast<int16_t>(std::min<int32_t>(particle.lastY, y));
    particle.dirtyHeight = static_cast<int16_t>(std::abs(y - particle.lastY) + kSpriteHeight);
}

}  // namespace

void InitTrigTables(int16_t width, int16_t height) {
    clientWidth = width;
    clientHeight = height;
    emitterDirection = RandomDirection();
    // The angle unit falls just short of two degrees, so ten times the sine at direction 45 is
    // slightly under 10 and is stored as 9, while cosTable[0] is 10.
    for (int d = 0; d < kDirectionCount; ++d) {
        double angle = d * kRadiansPerStep;
        // The conversion drops the fraction, toward zero for negative values too.
        sinTable[d] = static_cast<int16_t>(kTableAmplitude * std::sin(angle));
        cosTable[d] = static_cast<int16_t>(kTableAmplitude * std::cos(angle));
    }
}

void InitParticles(Particle* particles) {
    emitterX = clientWidth * 5;
    emitterY = clientHeight * 5;
    for (int i = 0; i < kParticleCount; ++i) {
        particles[i].posX = emitterX;
        particles[i].posY = emitterY;
        particles[i].speed = kLaunchSpeed;
        particles[i].direction = RandomDirection();
        emitterDirection = Turned(emitterDirection, kEmitterTurn);
    }
}

void StepParticle(Particle& particle, DibImage& backBuffer, const DibImage& frame) {
    StepEmitter();
    MoveParticle(particle);
    // Tested between the move and the blit, so a particle that has left is drawn at the emitter in
    // the same step.
    if (HasLeft(particle.posX / 10, particle.posY / 10)) Launch(particle);
    int32_t x = particle.posX / 10;
    int32_t y = particle.posY / 10;
    BlitDib(frame, backBuffer, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, 0, 0, 0);
    MarkChanged(particle, x, y);
}
