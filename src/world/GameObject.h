#pragma once

#include <string>

class Drawer;
class Location;

// Everything that lives in a place: players, staff, patients, people, fixtures, walls, items.
// Places move, draw, sort and collide objects only through this interface, and objects talk to
// each other only through message(), whose reply is a word, an event ("*...") or a line of text.
class GameObject {
  public:
    virtual ~GameObject() {}

    // One frame of the object's own behaviour; the location is given so the object can
    // announce events to it.
    virtual void move(Location* location) = 0;
    // Images are created here, once the drawer exists, never in constructors.
    virtual void loadTextures(Drawer* drawer) = 0;
    virtual void draw(Drawer* drawer) = 0;
    // Moves the top-left corner of the collision box.
    virtual void setPosition(float x, float y) = 0;
    // The kind name that places look objects up by ("Nurse", "Wall", an item's own name, ...).
    virtual std::string getName() const = 0;
    // The collision box: top-left corner, then size. Walking figures are drawn above it.
    virtual float getX() const = 0;
    virtual float getY() const = 0;
    virtual float getWidth() const = 0;
    virtual float getHeight() const = 0;
    // Static objects are obstacles the location never moves.
    virtual bool isStatic() const { return true; }
    // The reply to a word; the empty string for every word the object does not handle (an
    // object that handles none need not override it).
    virtual std::string message(const std::string& word) {
        (void)word;
        return std::string();
    }
};
