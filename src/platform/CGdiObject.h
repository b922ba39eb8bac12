#pragma once

#include "platform/WinTypes.h"

// Base of the objects a device context can select. An object is "created"
// once it holds a description; a device context copies that description
// when the object is selected, so deleting a selected object never leaves
// the context drawing with freed state.
class CGdiObject {
public:
    enum class Kind { Pen, Brush, Font };

    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    Kind GetKind() const { return m_kind; }
    // Non-null while the object holds a description, as a handle would be.
    const void* GetSafeHandle() const { return m_created ? this : nullptr; }
    BOOL DeleteObject();

    // The permanent stock object for a stock index (WHITE_BRUSH ...
    // DEFAULT_GUI_FONT), or nullptr for an unknown index.
    static CGdiObject* GetStockObject(int index);

protected:
    explicit CGdiObject(Kind kind) : m_kind(kind) {}
    void SetCreated(bool created) { m_created = created; }
    // Stock objects outlive every context and ignore DeleteObject.
    void MakePermanent() { m_permanent = true; }
    virtual void ResetDescription() = 0;

private:
    Kind m_kind;
    bool m_created = false;
    bool m_permanent = false;
};
