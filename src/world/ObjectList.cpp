#include "world/ObjectList.h"

#include "world/DepthOrder.h"
#include "world/GameObject.h"

#include <algorithm>

ObjectList::~ObjectList() = default;

void ObjectList::append(std::unique_ptr<GameObject> object) {
    if (!object)
        return;
    owned.push_back(std::move(object));
    refreshView();
}

std::unique_ptr<GameObject> ObjectList::release(const GameObject* object) {
    auto found = std::find_if(
        owned.begin(), owned.end(),
        [object](const std::unique_ptr<GameObject>& listed) { return listed.get() == object; });
    if (found == owned.end())
        return nullptr;
    std::unique_ptr<GameObject> released = std::move(*found);
    owned.erase(found);
    refreshView();
    return released;
}

void ObjectList::destroy(const GameObject* object) {
    release(object);
}

int ObjectList::destroyAll(const std::string& kind) {
    const std::size_t before = owned.size();
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [&kind](const std::unique_ptr<GameObject>& object) {
                                   return object->getName() == kind;
                               }),
                owned.end());
    refreshView();
    return static_cast<int>(before - owned.size());
}

GameObject* ObjectList::findFirst(const std::string& kind) const {
    for (GameObject* object : view)
        if (object->getName() == kind)
            return object;
    return nullptr;
}

std::vector<GameObject*> ObjectList::findAll(const std::string& kind) const {
    std::vector<GameObject*> found;
    for (GameObject* object : view)
        if (object->getName() == kind)
            found.push_back(object);
    return found;
}

void ObjectList::sortByDepth() {
    std::stable_sort(
        owned.begin(), owned.end(),
        [](const std::unique_ptr<GameObject>& a, const std::unique_ptr<GameObject>& b) {
            return DepthOrder::zSort(a.get(), b.get());
        });
    refreshView();
}

void ObjectList::refreshView() {
    view.clear();
    for (const std::unique_ptr<GameObject>& object : owned)
        view.push_back(object.get());
}
