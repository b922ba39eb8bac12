/*
 * Answers questions about the X server's keys and windows over the connection Qt already holds.
 * KeyCodeOf and NumLockMask turn symbols into the codes and masks that key grabs need; FrameAt and
 * ActiveWindowRect find window rectangles in root coordinates. Each query is a round trip to the
 * server, and a window can vanish between two of them, so replies are checked for null before use.
 */
#include "app/X11Windows.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace x11 {

namespace {

// xcb hands out replies allocated with malloc.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Gives a reply an owner that frees it on every return path; a null reply is held as null.
template <class T>
Reply<T> Take(T* reply)
{
    return Reply<T>(reply, &std::free);
}

constexpr std::uint32_t kKeySymNumLock = 0xff7f;

// The child of the root that holds window: its frame where a window
// manager reparented it, else the window itself.
xcb_window_t TopLevelOf(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    while (window != XCB_WINDOW_NONE && window != root) {
        auto tree = Take(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        // A failed query, as for a window just destroyed, ends the climb with the last window
        // reached.
        if (!tree || tree->parent == root)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

Reply<xcb_get_geometry_reply_t> GeometryOf(xcb_connection_t* connection, xcb_window_t window)
{
    // With a null error argument xcb discards the error, and a failure shows only as a null reply.
    return Take(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
}

// A top-level window's rectangle with its border, which lies outside its
// area; its position is relative to the root.
std::optional<QRect> FrameOf(xcb_connection_t* connection, xcb_window_t window)
{
    auto geometry = GeometryOf(connection, window);
    if (!geometry)
        return std::nullopt;
    const int border = geometry->border_width;
    // The position already names the border's outer corner, so only the size grows: 100 wide with
    // a border of 2 gives 104.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

// A window's own area, wherever it lies in the tree.
std::optional<QRect> AreaOf(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    auto geometry = GeometryOf(connection, window);
    // The geometry's own position is relative to the parent, which may be a frame, so the window's
    // origin is translated to the root instead.
    auto origin = Take(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

xcb_window_t ActiveWindow(xcb_connection_t* connection, xcb_window_t root)
{
    static constexpr char kName[] = "_NET_ACTIVE_WINDOW";
    // The 1 asks for the atom only if it exists already; none means no program has set up this
    // property name.
    auto atom = Take(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    auto property = Take(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // The property may be missing or empty, so its length is checked before a window id is read
    // out of it.
    if (!property || xcb_get_property_value_length(property.get()) < int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

} // namespace

xcb_connection_t* Connection()
{
    // The interface is null when Qt runs on a platform other than X11, so callers must handle a
    // null connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t Root(xcb_connection_t* connection)
{
    // This takes the first screen of the setup data, so the connection must be non-null.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::uint8_t KeyCodeOf(xcb_connection_t* connection, std::uint32_t keySym)
{
    if (keySym == 0)
        return 0;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (!symbols)
        return 0;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keySym);
    // A symbol may sit on several keys; the first code listed is used, and 0 means no key carries
    // it.
    const std::uint8_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return code;
}

std::uint16_t NumLockMask(xcb_connection_t* connection)
{
    const std::uint8_t numLock = KeyCodeOf(connection, kKeySymNumLock);
    auto map = Take(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!map || numLock == 0)
        return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    // The mapping is eight rows of perModifier codes, from Shift to Mod5. With 4 codes a row, Num
    // Lock found at index 16 is in row 4, giving the mask 1 << 4, which is Mod2.
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i)
            if (codes[modifier * perModifier + i] == numLock)
                return std::uint16_t(1u << modifier);
    return XCB_MOD_MASK_2;
}

std::optional<QRect> FrameAt(QPoint point, WId exclude)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = Root(connection);
    // The root's children are frames where a window manager reparents, so the excluded window is
    // raised to its top level to be comparable with them.
    const xcb_window_t skipped = TopLevelOf(connection, root, xcb_window_t(exclude));
    auto tree = Take(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return FrameOf(connection, root);
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // The tree lists the root's children bottom first: ask for all of
    // them at once, then look from the top.
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    // Sending all requests before reading a reply costs about one round trip instead of one for
    // each window.
    for (int i = 0; i < count; ++i)
        attributes.push_back(xcb_get_window_attributes(connection, children[i]));
    std::vector<bool> shown(count);
    for (int i = 0; i < count; ++i) {
        auto reply = Take(xcb_get_window_attributes_reply(connection, attributes[i], nullptr));
        // Unmapped windows and input-only ones show nothing on screen, so they must not hide the
        // window beneath the point.
        shown[i] = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE && reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    }
    for (int i = count - 1; i >= 0; --i) {
        if (!shown[i] || children[i] == skipped)
            continue;
        const std::optional<QRect> frame = FrameOf(connection, children[i]);
        if (frame && frame->contains(point))
            return frame;
    }
    // No window shown holds the point, so the whole root is the answer.
    return FrameOf(connection, root);
}

std::optional<QRect> ActiveWindowRect(bool client)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = Root(connection);
    const xcb_window_t active = ActiveWindow(connection, root);
    // An empty rectangle means there is no active window, as distinct from nullopt, which means
    // there is no X connection.
    if (active == XCB_WINDOW_NONE)
        return QRect();
    // The client's own area leaves out the window manager's frame; otherwise the climb to the top
    // level takes the frame in.
    const std::optional<QRect> area =
        client ? AreaOf(connection, root, active) : FrameOf(connection, TopLevelOf(connection, root, active));
    return area.value_or(QRect());
}

} // namespace x11
