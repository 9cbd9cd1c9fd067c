// CLevelView: draws a level (units on docks and seats, the boat and the boatman, the smoke, the
// score texts), its overlay (callout, hint pointers, the survival waiting line) and the
// backdrop's picture and decorations. The level itself (puzzle/) knows nothing of drawing.
#pragma once

#include <memory>
#include <string>

class BackgroundManager;
class CAnimal;
class CBoatman;
class CSceneObject;
class CUILabel;
class PuzzelManager;

class CLevelView {
public:
    CLevelView();
    ~CLevelView();
    CLevelView(const CLevelView&) = delete;
    CLevelView& operator=(const CLevelView&) = delete;

    // The level's units, boat, boatman, smoke and score texts, in world coordinates.
    void Draw(PuzzelManager& level);
    // The callout with its hint pointers and the survival waiting line.
    void DrawOverlay(PuzzelManager& level);
    // Layer 0: the backdrop picture and the decorations of layer 0; layer 1: those of layer 1.
    void DrawBackdrop(BackgroundManager& backdrop, int layer);

    // The callout's label (the level's callout text, as last drawn).
    const CUILabel& Callout() const { return *m_pCallout; }

private:
    std::unique_ptr<CUILabel> m_pCallout;
    std::string m_strCalloutText;
};

// One unit with its hover outline; a decoration by its kind (an emitter only in the editor).
void DrawUnit(const CAnimal& unit);
void DrawSceneObject(const CSceneObject& object);
// Pass 0 the boat, pass 1 its front and the man; while walking the walker alone, in pass 1. The
// man's idle animations start while he is drawn.
void DrawBoatman(CBoatman& boatman, int pass, float bob);
