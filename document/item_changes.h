#pragma once
// A change of one item of a project told to the project's views. Most views
// draw everything again, as on any change of the project (TProject::Change);
// a view that can tell that it draws nothing of the item lets the change
// pass, so that an edit it does not show costs it no frame.
namespace vialtro {

class TCloneable;
class TProject;

class IItemChangeView {
public:
    virtual ~IItemChangeView() = default;
    // Whether a change of Item leaves everything the view draws as it was.
    virtual bool DrawsNothingOf(const TCloneable& Item) const = 0;
};

// The project's change as TProject::Change makes it, caused by Item alone:
// a view that is an IItemChangeView drawing nothing of Item is not told;
// OnChange fires all the same.
void ChangeProjectItem(TProject& Project, const TCloneable& Item);

}  // namespace vialtro
