// The motion of the animation: an emitter wandering over the client area in
// straight runs, and twelve particles launched from it on widening spirals.
// Positions are in tenths of a pixel; directions are indices of two-degree
// steps, growing clockwise on the screen (y grows downwards).
#pragma once

#include <cstdint>

#include "anim/dib_image.h"

constexpr int kParticleCount = 12;
constexpr int kDirectionCount = 180;
// The sprite size the bounds and the changed rectangles are reckoned with.
constexpr int16_t kSpriteWidth = 102;
constexpr int16_t kSpriteHeight = 116;

// Positions and the client size are 32-bit: tenths of a pixel on a screen
// wider or taller than 3276 pixels do not fit in 16 bits.
struct Particle {
    int16_t direction = 0;
    int16_t speed = 0;
    int32_t posX = 0;
    int32_t posY = 0;
    // Where the sprite stood when the step began, in pixels; set by the
    // frame loop before each step.
    int16_t lastX = 0;
    int16_t lastY = 0;
    // The back-buffer rectangle that the last step changed, unclipped.
    int16_t dirtyLeft = 0;
    int16_t dirtyTop = 0;
    int16_t dirtyWidth = 0;
    int16_t dirtyHeight = 0;
};

extern int32_t clientWidth;
extern int32_t clientHeight;
extern int32_t emitterX;
extern int32_t emitterY;
extern int16_t emitterDirection;
extern int16_t sinTable[kDirectionCount];
extern int16_t cosTable[kDirectionCount];

// Takes the client size, aims the emitter at random and fills the tables.
void InitTrigTables(int16_t width, int16_t height);
// Puts the emitter and every particle at the centre, each with its own
// random direction.
void InitParticles(Particle* particles);
// One step of the emitter and of the particle, which is relaunched when it
// has left the area; draws the particle's sprite into the back buffer.
void StepParticle(Particle& particle, DibImage& backBuffer, const DibImage& frame);
