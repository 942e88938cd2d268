// Nothing of its own: the target that builds a library precompiled header.
