#pragma once

namespace bz {

// Something that reads a source into a model given at construction.
class Parser {
  public:
    virtual ~Parser() = default;
    virtual void parse() = 0;
};

} // namespace bz
