#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace engine {
class Node;
}

namespace engine::ui {

// What a ScrollList shows: a count of cells, the height of each and the views that show them.
class ScrollListSource {
public:
    virtual ~ScrollListSource() = default;
    virtual int GetCellCount() = 0;
    // Height of cell `index` in canvas units.
    virtual float GetCellHeight(int index) = 0;
    // Builds one cell view under `content`; the list keeps it and reuses it for other indices.
    virtual Node* CreateCell(Node* content) = 0;
    // Fills a cell view for the cell at `index`.
    virtual void SetCellData(Node* cell, int index) = 0;
};

// A vertical list that keeps views only for the cells in sight: cells scrolled out are hidden and
// reused for the cells scrolled in. Put it on a viewport node with a rect (usually with a Mask);
// the cells go under its "Content" child, cell 0 at the top. Dragging scrolls it, with inertia on
// real time; the mouse wheel glides it a step per notch.
class ScrollList : public Behaviour, public DragHandler, public ScrollHandler {
public:
    float spacing = 0.0f;  // gap between two cells
    bool inertia = true;
    // Fraction of the fling speed kept after one second.
    float decelerationRate = 0.135f;
    // Canvas units one wheel notch scrolls, and how fast the glide reaches them (1 / seconds).
    float wheelStep = 140.0f;
    float wheelSharpness = 16.0f;

    // The source must outlive the list (views own their list and are its source).
    void SetDataSource(ScrollListSource* source) { m_source = source; }
    // Reads the count and the heights again and refills every cell in sight.
    void ReloadData();
    // Puts a cell at the top of the view (clamped to the cells and to the scroll range).
    void JumpToIndex(int index);

    // Distance the content is scrolled up: 0 shows its top.
    float scrollPosition() const { return m_scroll; }
    void SetScrollPosition(float position);
    float maxScroll() const;
    float contentHeight() const;
    int cellCount() const { return static_cast<int>(m_tops.empty() ? 0 : m_tops.size() - 1); }
    float CellTop(int index) const;

    Node* content() const { return m_content.Get(); }
    // The view showing a cell, or null when the cell is out of sight.
    Node* GetCell(int index) const;
    int visibleCellCount() const { return static_cast<int>(m_cells.size()); }
    // Every cell view made so far, shown or pooled.
    int createdCellCount() const { return m_created; }

    void Awake() override;
    void Update() override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;
    // Wheel travel still to glide, in canvas units (0 when at rest).
    float wheelPending() const { return m_wheelPending; }

private:
    struct Cell {
        int index;
        Ref<Node> node;
    };
    void EnsureContent();
    void Refresh();
    float ViewHeight() const;
    float Clamp(float position) const;

    ScrollListSource* m_source = nullptr;
    Ref<Node> m_content;
    std::vector<float> m_tops;  // top of each cell from the content top, then the content height
    std::vector<Cell> m_cells;
    std::vector<Ref<Node>> m_pool;
    float m_scroll = 0.0f;
    float m_velocity = 0.0f;
    float m_wheelPending = 0.0f;
    bool m_dragging = false;
    int m_created = 0;
};

}  // namespace engine::ui
