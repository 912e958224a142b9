#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// The objects of one place, in the order they are moved, collided, searched and drawn (a digest
// of the game state reads that order too). The list owns every object in it: one comes in by
// add, leaves for a new owner by take (an item picked up) or is destroyed (an item used up, a
// patient walking out); nothing else deletes what the list holds.
class ObjectList {
  public:
    ObjectList() = default;
    ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Appends the object and gives back a view of it, for the place to keep.
    template <class T> T* add(std::unique_ptr<T> object) {
        T* added = object.get();
        append(std::unique_ptr<GameObject>(std::move(object)));
        return added;
    }
    // Hands the object over to the caller; the others keep their order. Null when it is not in
    // the list.
    template <class T> std::unique_ptr<T> take(T* object) {
        return std::unique_ptr<T>(static_cast<T*>(release(object).release()));
    }
    // Deletes the object and takes it out of the list; nothing when it is not listed.
    void destroy(const GameObject* object);
    // Deletes every object of the kind; the others keep their order. Answers how many went.
    int destroyAll(const std::string& kind);

    // The first object, in list order, whose getName() is kind; null for none.
    GameObject* findFirst(const std::string& kind) const;
    // Every object of the kind, in list order.
    std::vector<GameObject*> findAll(const std::string& kind) const;

    // Back to front by the tops of the boxes, objects level with each other in the order they
    // had (DepthOrder); the next frame moves and searches in the order the drawing left.
    void sortByDepth();

    // The objects in list order, as views: a place's frame step and searches read them here.
    const std::vector<GameObject*>& all() const { return view; }
    std::size_t size() const { return view.size(); }
    GameObject* operator[](std::size_t index) const { return view[index]; }

  private:
    void append(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(const GameObject* object);
    void refreshView();

    std::vector<std::unique_ptr<GameObject>> owned;
    // The same objects in the same order, for the code that walks plain pointers.
    std::vector<GameObject*> view;
};
