#pragma once

// The clone stamp's part in a tool change: it forgets its source point.

class ICloneSourceTool {
public:
    virtual ~ICloneSourceTool() = default;
    virtual void ResetSource() = 0;
};
