// Lets a folder that has only headers still build a library.
