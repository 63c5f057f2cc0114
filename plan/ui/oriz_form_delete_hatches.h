#pragma once
// The plan drawing menu's "Διαγραφή Όλων > Διαγραμμίσεων".

namespace vialtro {

class TDrawing;
class TOrizForm;

// The items of the drawing, over all its layers, hatched by layer or with a
// geometric pattern.
int DrawingHatchedItemCount(const TDrawing& Drawing);
// After the user's OK (nothing is asked when no item is hatched) every such
// item of the plan drawing is left without hatch ("Κενή").
void DeleteDrawingHatchPatterns(TOrizForm& Form);

}  // namespace vialtro
