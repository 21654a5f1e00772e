// Compiles the shared precompiled Qt header (see CorvanePch.cmake); holds no code of its own.
