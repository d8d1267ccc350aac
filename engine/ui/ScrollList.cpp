/*
 * Scrolls a column of cells while keeping views only for those in sight. ReloadData turns the
 * source's heights into running tops, and Refresh searches these for the visible range, hides
 * views outside it and fills the gaps from the pool or the source. Drags, the wheel glide and the
 * fling in Update move the list through SetScrollPosition, which clamps and refreshes. After a new
 * source is set or its data changes, ReloadData has to run before the cells show it.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void ScrollList::Awake() {
    EnsureContent();
}

void ScrollList::EnsureContent() {
    if (m_content) {
        return;
    }
    Node* c = node()->Find("Content");
    if (!c) {
        c = node()->CreateChild("Content");
    }
    RectTransform* rt = RectOf(c);
    // Full width and hung from the viewport's top edge by its own top, so an anchored y equal to
    // the scroll raises the content by that much.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0, contentHeight()});
    rt->SetAnchoredPosition({0, m_scroll});
    m_content = c;
}

float ScrollList::contentHeight() const {
    return m_tops.empty() ? 0.0f : m_tops.back();
}

float ScrollList::ViewHeight() const {
    return RectOf(node())->size().y;
}

float ScrollList::maxScroll() const {
    return std::max(0.0f, contentHeight() - ViewHeight());
}

float ScrollList::Clamp(float position) const {
    return math::Clamp(position, 0.0f, maxScroll());
}

float ScrollList::CellTop(int index) const {
    if (m_tops.empty()) {
        return 0.0f;
    }
    // The last entry is the content height, so an index at or past the cell count returns that.
    index = std::clamp(index, 0, static_cast<int>(m_tops.size()) - 1);
    return m_tops[static_cast<std::size_t>(index)];
}

void ScrollList::ReloadData() {
    EnsureContent();
    m_tops.clear();
    const int count = m_source ? std::max(0, m_source->GetCellCount()) : 0;
    m_tops.reserve(static_cast<std::size_t>(count) + 1);
    float y = 0.0f;
    for (int i = 0; i < count; ++i) {
        m_tops.push_back(y);
        // Negative heights count as zero, so with a spacing of zero or more the tops never
        // descend, which the binary search in Refresh needs. Heights 50 and 30 with spacing 10
        // give tops 0, 60 and a closing 90.
        y += std::max(0.0f, m_source->GetCellHeight(i));
        if (i + 1 < count) {
            y += spacing;
        }
    }
    m_tops.push_back(y);
    // Every shown view may now show other data: return them all and fill again.
    for (Cell& c : m_cells) {
        if (Node* n = c.node.Get()) {
            n->SetActive(false);
            m_pool.push_back(c.node);
        }
    }
    m_cells.clear();
    RectOf(m_content.Get())->SetSizeDelta({0, contentHeight()});
    // Clamped against the new tops: a list that became shorter pulls the view back to its end.
    m_scroll = Clamp(m_scroll);
    m_velocity = 0.0f;
    m_wheelPending = 0.0f;
    Refresh();
}

void ScrollList::JumpToIndex(int index) {
    if (cellCount() == 0) {
        SetScrollPosition(0.0f);
        return;
    }
    index = std::clamp(index, 0, cellCount() - 1);
    m_velocity = 0.0f;
    m_wheelPending = 0.0f;
    SetScrollPosition(CellTop(index));
}

void ScrollList::SetScrollPosition(float position) {
    m_scroll = Clamp(position);
    Refresh();
}

Node* ScrollList::GetCell(int index) const {
    for (const Cell& c : m_cells) {
        if (c.index == index) {
            return c.node.Get();
        }
    }
    return nullptr;
}

void ScrollList::Refresh() {
    EnsureContent();
    Node* content = m_content.Get();
    RectOf(content)->SetAnchoredPosition({0, m_scroll});
    const int count = cellCount();
    const float top = m_scroll;
    const float bottom = m_scroll + ViewHeight();
    // First cell whose bottom is below the view's top.
    int first = count;
    if (count > 0) {
        // Entry i + 1 closes cell i together with the gap below it, so the search starts at the
        // second entry. With tops 0, 60, 90 and the view at 60 it finds entry 2, which makes cell
        // 1 the first.
        auto it = std::upper_bound(m_tops.begin() + 1, m_tops.end(), top);
        first = static_cast<int>(it - m_tops.begin()) - 1;
    }
    int last = first - 1;
    while (last + 1 < count && m_tops[static_cast<std::size_t>(last + 1)] < bottom) {
        ++last;
    }

    for (std::size_t k = 0; k < m_cells.size();) {
        Cell& c = m_cells[k];
        if (!c.node || c.index < first || c.index > last) {
            if (Node* n = c.node.Get()) {
                n->SetActive(false);
                m_pool.push_back(c.node);
            }
            // The last cell fills the hole, so k stays put to check it next. This leaves m_cells
            // in no order, hence the linear search in GetCell.
            c = m_cells.back();
            m_cells.pop_back();
            continue;
        }
        ++k;
    }
    if (!m_source) {
        return;
    }
    for (int i = std::max(0, first); i <= last; ++i) {
        // A cell still in sight keeps its view and is not filled again.
        if (GetCell(i)) {
            continue;
        }
        Node* view = nullptr;
        while (!view && !m_pool.empty()) {
            view = m_pool.back().Get();
            m_pool.pop_back();
        }
        if (!view) {
            view = m_source->CreateCell(content);
            if (!view) {
                return;
            }
            ++m_created;
        }
        RectTransform* rt = RectOf(view);
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1.0f});
        const auto idx = static_cast<std::size_t>(i);
        // The distance between tops includes the gap, except after the last cell: 60 - 0 - 10 = 50
        // for the first, 90 - 60 = 30 for the last.
        rt->SetSizeDelta({0, m_tops[idx + 1] - m_tops[idx] - (i + 1 < count ? spacing : 0.0f)});
        rt->SetAnchoredPosition({0, -m_tops[idx]});
        view->SetActive(true);
        // Registered before it is filled, so GetCell already finds the view while the source sets
        // its data.
        m_cells.push_back({i, view});
        m_source->SetCellData(view, i);
    }
}

void ScrollList::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (m_wheelPending != 0.0f && !m_dragging) {
        // Exponential glide towards the wheel's target; the last half unit lands at once.
        float step = m_wheelPending * (1.0f - std::exp(-wheelSharpness * dt));
        if (std::fabs(m_wheelPending - step) < 0.5f) {
            step = m_wheelPending;
        }
        m_wheelPending -= step;
        const float before = m_scroll;
        SetScrollPosition(m_scroll + step);
        if (m_scroll == before) {
            m_wheelPending = 0.0f;  // at an end: nothing left to glide into
        }
        return;
    }
    if (m_dragging || m_velocity == 0.0f) {
        return;
    }
    float next = m_scroll + m_velocity * dt;
    // The power of dt makes the decay independent of the frame rate: at 0.135, a speed of 1000 is
    // 135 after one second.
    m_velocity *= std::pow(decelerationRate, dt);
    if (std::fabs(m_velocity) < 1.0f || next <= 0.0f || next >= maxScroll()) {
        m_velocity = 0.0f;
    }
    SetScrollPosition(next);
}

void ScrollList::OnBeginDrag(const PointerEventData&) {
    m_dragging = true;
    m_velocity = 0.0f;
    m_wheelPending = 0.0f;
}

void ScrollList::OnScroll(const PointerEventData& data) {
    m_velocity = 0.0f;
    // Away from the player shows what is above: the content moves down, the scroll shrinks. The
    // target never runs past either end, so turning back answers at once.
    const float target = Clamp(m_scroll + m_wheelPending - data.wheel * wheelStep);
    m_wheelPending = target - m_scroll;
}

void ScrollList::OnDrag(const PointerEventData& data) {
    // The delta is in screen pixels: at a scale of 2, a drag of 10 pixels scrolls 5 units. The
    // floor keeps a zero scale from dividing by zero.
    const float unitsPerPixel = 1.0f / std::max(1e-6f, std::fabs(node()->lossyScale().y));
    // The content follows the finger: up the screen (y down) scrolls the content up.
    const float d = -data.delta.y * unitsPerPixel;
    SetScrollPosition(m_scroll + d);
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        // Weighs the newest movement at 80 percent to smooth uneven frames: from rest, 6 units in
        // 0.02 s give 240, not 300. Update flings with this once the drag ends.
        m_velocity = math::Lerp(m_velocity, d / dt, 0.8f);
    }
}

void ScrollList::OnEndDrag(const PointerEventData&) {
    m_dragging = false;
    if (!inertia) {
        m_velocity = 0.0f;
    }
}

}  // namespace engine::ui
