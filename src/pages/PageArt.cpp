// The pages' engine helpers.
#include "pages/PageArt.h"

#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "puzzle/PuzzleArt.h"

namespace pageart {

CRenderer* Renderer()
{
    // Checks the singleton slot first, so callers get null rather than asking for a renderer that
    // was never registered.
    return CSingleton::Has(CSingleton::kRendererSlot) ? CSingleton::GetRenderer() : nullptr;
}

int MirrorImage(int id)
{
    CRenderer* renderer = Renderer();
    // With no renderer, a negative id or an id the renderer has no entry for, the unmirrored id
    // comes back unchanged.
    if (!renderer || id < 0 || !renderer->FindEntry(id))
        return id;
    return renderer->MirrorImage(id, true, false);
}

void ShowGameCursor(bool show)
{
    if (CRenderer* renderer = Renderer())
        renderer->ShowGameCursor(show);
}

float ViewCentreX()
{
    CRenderer* renderer = Renderer();
    return renderer ? renderer->m_ViewCentre.x : 512.0f;
}

float FrameStep(float x) { return puzzleart::FrameStep(x); }

} // namespace pageart
