#pragma once

#include "world/Fixture.h"

// A door of the ward: a fixture with one placement closed and another open. Closed at first.
class SwingingDoor : public Fixture {
  public:
    bool isOpen() const { return open; }

  protected:
    SwingingDoor(const char* kind, const Placement& closed, const Placement& opened)
        : Fixture(kind, closed), closed(closed), opened(opened) {}

    // Opens or shuts it and takes the placement that goes with it.
    void setOpen(bool nowOpen) {
        open = nowOpen;
        place(open ? opened : closed);
    }
    // A door can change how it stands closed (the office door, once barred).
    void setClosed(const Placement& placement) {
        closed = placement;
        setOpen(open);
    }

  private:
    Placement closed;
    Placement opened;
    bool open = false;
};
