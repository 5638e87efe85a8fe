#pragma once
// A view that owns child views and draws them in the order they were added
// (the last on top).
#include "gui/View.h"

#include <memory>
#include <vector>

namespace bz::gui {

class ViewContainer : public View {
  public:
    explicit ViewContainer(const Rect& rect);
    ~ViewContainer() override;

    // Takes ownership and returns the view, typed as given.
    template <class T> T* add(std::unique_ptr<T> view) {
        T* raw = view.get();
        addView(std::unique_ptr<View>(std::move(view)));
        return raw;
    }
    View* addView(std::unique_ptr<View> view);
    // Destroys a child; false when it is not a child of this container.
    bool removeView(View* view);
    void removeAll();
    const std::vector<std::unique_ptr<View>>& children() const { return children_; }

    void draw(DrawContext& context) override;
    // Draws this container's background and the children that meet `area`.
    virtual void drawArea(DrawContext& context, const Rect& area);
    View* viewAt(Point where) override;
    void collectDirty(std::vector<Rect>& out) override;

    // Calls `visit` for every descendant, depth first.
    template <class F> void forEachDescendant(F&& visit) const {
        for (auto& child : children_) {
            visit(child.get());
            if (auto* c = dynamic_cast<ViewContainer*>(child.get()))
                c->forEachDescendant(visit);
        }
    }

  private:
    void detach(View* view);
    std::vector<std::unique_ptr<View>> children_;
};

} // namespace bz::gui
