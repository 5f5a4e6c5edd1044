/*
 * Turns a part of a draw list into the OpenGL state it draws in, and sets that state with few
 * calls. `StateOf` chooses program, textures, sampler, blending and stencil without touching the
 * context; `Apply` then compares them with `applied_` and sends on what differs. That holds only
 * while `applied_` agrees with the context, so code that changes this state elsewhere must keep it
 * in step.
 */
#include <GLES3/gl3.h>

#include "engine/render/drawer.h"

namespace scorvex::engine {
namespace {

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

void SetStencil(Stencil stencil) {
    // Indexed by the value of `StencilWrite`, so the two orders must match.
    constexpr GLenum Operations[] = {GL_KEEP, GL_INCR, GL_DECR, GL_REPLACE};
    // `Set` writes its level whatever the stencil holds, so it is not tested. With `Raise` at
    // level 0, a pixel at 0 passes and becomes 1, and a second triangle there fails, as 1 is not
    // 0.
    const bool tests = stencil.Level > 0 && stencil.Write != StencilWrite::Set;
    // Where a shape overlaps itself, it must still raise the stencil only once.
    glStencilFunc(tests || stencil.Write == StencilWrite::Raise ? GL_EQUAL : GL_ALWAYS, stencil.Level, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, Operations[static_cast<int>(stencil.Write)]);
    Switch(GL_STENCIL_TEST, stencil != Stencil{});
    const GLboolean paints = stencil.Write == StencilWrite::None;
    // The colour mask holds for `glClear` too: a colour clear after a masking part needs it turned
    // on again.
    glColorMask(paints, paints, paints, paints);
}

}  // namespace

Drawer::State Drawer::StateOf(const Part& part) const {
    const Batch& batch = *part.Drawn;
    const bool masks = batch.Masking.Write != StencilWrite::None;
    const bool reads = batch.Held && part.Reads != Reading::None;
    State state;
    const Program& plain =
        part.Flat ? (part.Greys ? plainFlat_ : plainFlatInColour_) : (part.Greys ? plain_ : plainInColour_);
    const Program& textured =
        part.Flat ? (part.Greys ? texturedFlat_ : texturedFlatInColour_) : (part.Greys ? textured_ : texturedInColour_);
    const Program& beneath =
        part.Flat ? (part.Greys ? beneathFlat_ : beneathFlatInColour_) : (part.Greys ? beneath_ : beneathInColour_);
    const Program& rimmed =
        part.Flat ? (part.Greys ? rimmedFlat_ : rimmedFlatInColour_) : (part.Greys ? rimmed_ : rimmedInColour_);
    if (batch.Look.Shaped) {
        const bool end = batch.Look.Pixels != nullptr;
        const bool below = batch.Look.Under != nullptr;
        state.Program = end ? (below ? &shaped_ : &shapedOverColour_) : (below ? &shapedUnder_ : &shapedOnColour_);
        // `at` throws for a texture that has no resident, so textures must be uploaded before this
        // is called.
        if (end) state.Texture = residents_.at(batch.Look.Pixels).Name;
        if (below) state.Under = residents_.at(batch.Look.Under).Name;
        // `Blends` stays false here, since the shaped programs work out the blended colour
        // themselves.
        state.Sampler = unfiltered_;
        state.Masking = batch.Masking;
        return state;
    }
    // The order matters: a part that masks while reading takes `masking_` even if its look is
    // beneath or rimmed.
    state.Program = !reads               ? &plain
                    : masks              ? &masking_
                    : batch.Look.Beneath ? &beneath
                    : batch.Look.Rimmed  ? &rimmed
                                         : &textured;
    if (reads) {
        state.Texture = residents_.at(batch.Look.Pixels).Name;
        const bool filtered = batch.Look.Filtered && part.Reads != Reading::Unfiltered;
        state.Sampler = !filtered ? unfiltered_ : batch.Look.Pixels->HasWhiteCorner ? filteredPage_ : filtered_;
    }
    state.Blends = batch.Look.Blended && !part.Opaque;
    state.Masking = batch.Masking;
    return state;
}

void Drawer::Apply(const Part& part, const std::array<float, 4>& projection) { Apply(StateOf(part), projection); }

void Drawer::Apply(const State& state, const std::array<float, 4>& projection) {
    const Program& program = *state.Program;
    if (applied_.Program != program.Name) {
        glUseProgram(program.Name);
        applied_.Program = program.Name;
    }
    // `Shown` starts as NaN, which equals nothing, so the first projection is sent. The uniform
    // goes to the program in use, hence after `glUseProgram`.
    if (program.Shown != projection) {
        glUniform4fv(program.Projection, 1, projection.data());
        program.Shown = projection;
    }
    // A part without a texture leaves the last one bound, so a later part reading that one need
    // not bind it again.
    if (state.Texture != 0) {
        if (applied_.Texture != state.Texture) {
            glBindTexture(GL_TEXTURE_2D, state.Texture);
            applied_.Texture = state.Texture;
        }
        if (applied_.Sampler != state.Sampler) {
            glBindSampler(0, state.Sampler);
            applied_.Sampler = state.Sampler;
        }
    }
    if (state.Under != 0 && applied_.Under != state.Under) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, state.Under);
        glBindSampler(1, unfiltered_);
        // The binding of `state.Texture` above counts on unit 0 being active.
        glActiveTexture(GL_TEXTURE0);
        applied_.Under = state.Under;
    }
    if (applied_.Blends != state.Blends) {
        Switch(GL_BLEND, state.Blends);
        applied_.Blends = state.Blends;
    }
    ApplyStencil(state.Masking);
}

void Drawer::ApplyStencil(Stencil stencil) {
    // An empty `Masking` equals no stencil, so the first call after a reset goes through.
    if (applied_.Masking == stencil) return;
    SetStencil(stencil);
    applied_.Masking = stencil;
}

}  // namespace scorvex::engine
