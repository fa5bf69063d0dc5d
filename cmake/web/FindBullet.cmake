# Bullet's three libraries the game uses, for the browser build (see cmake/Web.cmake).
set(BULLET_INCLUDE_DIRS ${OFFROAD_WEB_BULLET}/include/bullet)
set(BULLET_LIBRARIES ${OFFROAD_WEB_BULLET}/lib/libBulletDynamics.a ${OFFROAD_WEB_BULLET}/lib/libBulletCollision.a
    ${OFFROAD_WEB_BULLET}/lib/libLinearMath.a)
set(Bullet_FOUND TRUE)
set(BULLET_FOUND TRUE)
