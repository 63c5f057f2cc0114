// The one source of a target that only makes a precompiled header for the
// targets that reuse it (see vialtro_precompiled_headers).
